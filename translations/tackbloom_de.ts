<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>ausgeblendet</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>eingerollt</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>außerhalb des Bildschirms</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>nicht gespeichert</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(leere Notiz)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>kein Text: wird schreibgeschützt geöffnet</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Notiz suchen</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Text eingeben, um eine Notiz zu finden</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Gefundene Notizen</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 Notiz</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n Notiz</numerusform>
            <numerusform>%n Notizen</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Keine Notiz enthält diesen Text</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 von %n Notiz</numerusform>
            <numerusform>%1 von %n Notizen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: Datei zu groß für eine Notiz</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 in %2 enthält mehr, als eine Notiz fassen kann (%3 MiB), und wird daher nicht als Notiz angezeigt. Die Datei bleibt unverändert.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: Nicht gespeicherte Notizen wiederhergestellt</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>Notizen, die beim letzten Mal nicht gespeichert werden konnten, sind wieder in %1: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 Notiz nicht gespeichert</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n Notiz nicht gespeichert</numerusform>
            <numerusform> - %n Notizen nicht gespeichert</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>Eine Notiz konnte nicht in %1 geschrieben werden (%2). Die Notiz ist markiert, und das Speichern wird erneut versucht; solange das Programm läuft, geht nichts verloren.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>%n Notiz konnte nicht in %1 geschrieben werden (%2). Die Notiz ist markiert, und das Speichern wird erneut versucht; solange das Programm läuft, geht nichts verloren.</numerusform>
            <numerusform>%n Notizen konnten nicht in %1 geschrieben werden (%2). Die Notizen sind markiert, und das Speichern wird erneut versucht; solange das Programm läuft, geht nichts verloren.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: Eine Notiz ist nicht gespeichert</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: Eine Notiz wurde nicht gelöscht</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 in %2: %3. Die Notiz bleibt erhalten.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Notizmenü</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>hier klicken für coole Sachen</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Präsentiert von larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>ziehen, um die Größe zu ändern</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Notiz: %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom: Notizen mit Halt</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: nie mehr zu spät</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: schnell publiziert</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: schnell gefunden</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: besser schreiben</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Gratis-Testversionen laden</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Larkspur Softworks besuchen</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Gelb</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>Grü&amp;n</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>&amp;Blau</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Rosa</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>&amp;Lila</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>Gr&amp;au</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Dunkel</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>&amp;Ein-/Ausrollen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>Schrift&amp;größe</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>Schrift&amp;farbe</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>&amp;Notizfarbe</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>Immer im &amp;Vordergrund</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>Menü &amp;schließen</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>Notizen &amp;ein-/ausrollen</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>Notizen &amp;anzeigen/ausblenden</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>Notiz &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>Notiz &amp;suchen...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Viel Freude mit Tackbloom von %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>Im Infobereich der Taskleiste sehen Sie ein kleines Symbol. Klicken Sie darauf, um Notizen hinzuzufügen und alle gemeinsam zu steuern.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Einzelne Notizen steuern Sie über das Menü „?“.  Besuchen Sie ab und zu unsere Website, um nach Aktualisierungen zu sehen ... danke!</translation>
    </message>
</context>
</TS>
