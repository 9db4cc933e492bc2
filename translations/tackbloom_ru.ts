<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>скрыта</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>свернута</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>за пределами экрана</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>не сохранена</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(пустая заметка)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>не текст: открывается только для чтения</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Поиск заметки</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Текст для поиска</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Введите текст, чтобы найти заметку</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Заметки</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Найденные заметки</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 заметка</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n заметка</numerusform>
            <numerusform>%n заметки</numerusform>
            <numerusform>%n заметок</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Ни одна заметка не содержит этот текст</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 из %n заметки</numerusform>
            <numerusform>%1 из %n заметок</numerusform>
            <numerusform>%1 из %n заметок</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: файл слишком велик для заметки</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 в %2 больше, чем вмещает заметка (%3 МиБ), поэтому не показывается как заметка. Файл оставлен как есть.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: несохраненные заметки восстановлены</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>Заметки, которые не удалось сохранить в прошлый раз, снова в %1: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 заметка не сохранена</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n заметка не сохранена</numerusform>
            <numerusform> - %n заметки не сохранены</numerusform>
            <numerusform> - %n заметок не сохранено</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>Не удалось записать заметку в %1 (%2). Заметка отмечена, сохранение будет повторено; пока программа работает, ничего не потеряется.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>Не удалось записать %n заметку в %1 (%2). Заметка отмечена, сохранение будет повторено; пока программа работает, ничего не потеряется.</numerusform>
            <numerusform>Не удалось записать %n заметки в %1 (%2). Заметки отмечены, сохранение будет повторено; пока программа работает, ничего не потеряется.</numerusform>
            <numerusform>Не удалось записать %n заметок в %1 (%2). Заметки отмечены, сохранение будет повторено; пока программа работает, ничего не потеряется.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: заметка не сохранена</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: заметка не удалена</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 в %2: %3. Заметка остается.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Меню заметки</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>щелкните, тут интересное</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Предоставлено larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>перетащите, чтобы изменить размер</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Не сохранена: %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Заметка</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Заметка: %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom: цепкие заметки</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: без опозданий</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: быстро в печать</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: быстро найдет</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: пишите лучше</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Пробные версии бесплатно</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Посетите Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Желтый</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Зеленый</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>&amp;Синий</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Розовый</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>&amp;Фиолетовый</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>С&amp;ерый</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Темный</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>&amp;Свернуть/развернуть</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>&amp;Размер шрифта</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>&amp;Цвет шрифта</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Черный</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зеленый</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>Цвет &amp;заметки</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>Поверх &amp;всех окон</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>Закрыть это &amp;меню</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>&amp;Свернуть/развернуть заметки</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>&amp;Показать/скрыть заметки</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>&amp;Добавить заметку</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>&amp;Найти заметку...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Выход</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Приятной работы с Tackbloom от %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>В области уведомлений появится небольшой значок: щелкните его, чтобы добавлять заметки и управлять ими всеми сразу.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Каждой заметкой можно управлять через ее меню «?».  Заходите иногда на наш сайт за обновлениями ... спасибо!</translation>
    </message>
</context>
</TS>
