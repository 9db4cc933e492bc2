<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 note</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
