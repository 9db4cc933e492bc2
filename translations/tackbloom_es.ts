<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>oculta</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>enrollada</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>fuera de la pantalla</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>sin guardar</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(nota vacía)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>no es texto: se abre en solo lectura</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Buscar nota</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Texto que buscar</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Escriba para buscar una nota</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Notas encontradas</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 nota</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n nota</numerusform>
            <numerusform>%n notas</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Ninguna nota contiene este texto</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 de %n nota</numerusform>
            <numerusform>%1 de %n notas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: archivo demasiado grande para una nota</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 en %2 contiene más de lo que cabe en una nota (%3 MiB), así que no se muestra como nota. Se deja tal como está.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: notas sin guardar recuperadas</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>Las notas que no se pudieron guardar la última vez vuelven a estar en %1: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 nota sin guardar</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n nota sin guardar</numerusform>
            <numerusform> - %n notas sin guardar</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>No se pudo escribir una nota en %1 (%2). La nota queda marcada y se volverá a intentar guardarla; no se pierde nada mientras el programa esté abierto.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>No se pudo escribir %n nota en %1 (%2). La nota queda marcada y se volverá a intentar guardarla; no se pierde nada mientras el programa esté abierto.</numerusform>
            <numerusform>No se pudieron escribir %n notas en %1 (%2). Las notas quedan marcadas y se volverá a intentar guardarlas; no se pierde nada mientras el programa esté abierto.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: una nota no está guardada</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: una nota no se eliminó</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 en %2: %3. La nota se conserva.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Menú de la nota</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>haga clic: cosas geniales</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Ofrecido por larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>arrastre para cambiar el tamaño</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Sin guardar: %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Nota: %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom: notas adhesivas</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: nunca llegue tarde</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: publique rápido</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: encuéntrelo rápido</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: escriba mejor</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Descargue pruebas gratis</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Visite Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Amarillo</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Verde</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>A&amp;zul</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Rosa</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>&amp;Morado</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>&amp;Gris</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Oscuro</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>En&amp;rollar/desenrollar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>&amp;Tamaño de fuente</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>&amp;Color de fuente</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>Color de la &amp;nota</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>&amp;Siempre encima</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>Cerrar este &amp;menú</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>En&amp;rollar/desenrollar notas</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>&amp;Mostrar/ocultar notas</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>&amp;Agregar nota</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>&amp;Buscar nota...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Disfrute de Tackbloom, de %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>Verá un pequeño icono en el área de notificación; haga clic en él para agregar notas y controlarlas en grupo.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Cada nota se controla con su menú «?».  Visite de vez en cuando nuestro sitio web para ver si hay actualizaciones ... ¡gracias!</translation>
    </message>
</context>
</TS>
