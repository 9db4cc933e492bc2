; The installer's own texts, one set per language loaded by tackbloom.nsi.
; UTF-8 with a byte order mark: without one, makensis would read the file
; in the code page of the machine it runs on.

LangString SecStartupName ${LANG_ENGLISH} "Start Tackbloom when I log on"
LangString NotEnded ${LANG_ENGLISH} "Tackbloom is running and did not close, so its notes may not be saved yet.$\r$\n$\r$\nChoose Exit in its tray menu, then try again."

LangString SecStartupName ${LANG_GERMAN} "Tackbloom bei der Anmeldung starten"
LangString NotEnded ${LANG_GERMAN} "Tackbloom läuft und wurde nicht beendet; seine Notizen sind daher vielleicht noch nicht gespeichert.$\r$\n$\r$\nWählen Sie „Beenden“ im Menü seines Symbols im Infobereich, und versuchen Sie es dann erneut."

LangString SecStartupName ${LANG_FRENCH} "Démarrer Tackbloom à la connexion"
LangString NotEnded ${LANG_FRENCH} "Tackbloom est en cours d'exécution et ne s'est pas fermé ; ses notes ne sont donc peut-être pas encore enregistrées.$\r$\n$\r$\nChoisissez « Quitter » dans son menu de la zone de notification, puis réessayez."

LangString SecStartupName ${LANG_SPANISH} "Iniciar Tackbloom al iniciar sesión"
LangString NotEnded ${LANG_SPANISH} "Tackbloom se está ejecutando y no se cerró, así que es posible que sus notas aún no estén guardadas.$\r$\n$\r$\nElija «Salir» en su menú del área de notificación y vuelva a intentarlo."

LangString SecStartupName ${LANG_PORTUGUESEBR} "Iniciar o Tackbloom ao fazer logon"
LangString NotEnded ${LANG_PORTUGUESEBR} "O Tackbloom está em execução e não foi fechado, por isso as notas talvez ainda não estejam salvas.$\r$\n$\r$\nEscolha Sair no menu dele na área de notificação e tente novamente."

LangString SecStartupName ${LANG_ITALIAN} "Avvia Tackbloom all'accesso"
LangString NotEnded ${LANG_ITALIAN} "Tackbloom è in esecuzione e non si è chiuso, quindi le sue note potrebbero non essere ancora salvate.$\r$\n$\r$\nScegli Esci nel suo menu dell'area di notifica, quindi riprova."

LangString SecStartupName ${LANG_POLISH} "Uruchamiaj Tackbloom po zalogowaniu"
LangString NotEnded ${LANG_POLISH} "Tackbloom działa i nie został zamknięty, więc jego notatki mogą nie być jeszcze zapisane.$\r$\n$\r$\nWybierz „Zakończ” z jego menu w obszarze powiadomień, a potem spróbuj ponownie."

LangString SecStartupName ${LANG_RUSSIAN} "Запускать Tackbloom при входе"
LangString NotEnded ${LANG_RUSSIAN} "Tackbloom запущен и не закрылся, поэтому его заметки, возможно, еще не сохранены.$\r$\n$\r$\nВыберите «Выход» в его меню в области уведомлений и повторите попытку."

LangString SecStartupName ${LANG_JAPANESE} "ログオン時に Tackbloom を起動する"
LangString NotEnded ${LANG_JAPANESE} "Tackbloom が実行中で終了しなかったため、メモがまだ保存されていない可能性があります。$\r$\n$\r$\n通知領域のメニューで [終了] を選んでから、もう一度お試しください。"

LangString SecStartupName ${LANG_SIMPCHINESE} "登录时启动 Tackbloom"
LangString NotEnded ${LANG_SIMPCHINESE} "Tackbloom 正在运行且未能关闭，因此其便笺可能尚未保存。$\r$\n$\r$\n请在其通知区域菜单中选择“退出”，然后重试。"
