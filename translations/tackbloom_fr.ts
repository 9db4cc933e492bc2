<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>masquée</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>enroulée</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>hors de l&apos;écran</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>non enregistrée</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(note vide)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>pas du texte : s&apos;ouvre en lecture seule</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Rechercher une note</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Texte à rechercher</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Tapez pour rechercher une note</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Notes trouvées</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 note</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n note</numerusform>
            <numerusform>%n notes</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Aucune note ne contient ce texte</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 sur %n note</numerusform>
            <numerusform>%1 sur %n notes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom : fichier trop volumineux pour une note</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 dans %2 contient plus qu&apos;une note ne peut en contenir (%3 Mio) ; il n&apos;est donc pas affiché comme note. Il est laissé tel quel.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom : notes non enregistrées restaurées</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>Les notes qui n&apos;avaient pas pu être enregistrées la dernière fois sont de retour dans %1 : %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 note non enregistrée</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n note non enregistrée</numerusform>
            <numerusform> - %n notes non enregistrées</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>Une note n&apos;a pas pu être écrite dans %1 (%2). La note est signalée et l&apos;enregistrement sera retenté ; rien n&apos;est perdu tant que le programme tourne.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>%n note n&apos;a pas pu être écrite dans %1 (%2). La note est signalée et l&apos;enregistrement sera retenté ; rien n&apos;est perdu tant que le programme tourne.</numerusform>
            <numerusform>%n notes n&apos;ont pas pu être écrites dans %1 (%2). Les notes sont signalées et l&apos;enregistrement sera retenté ; rien n&apos;est perdu tant que le programme tourne.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom : une note n&apos;est pas enregistrée</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom : une note n&apos;a pas été supprimée</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 dans %2 : %3. La note est conservée.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Menu de la note</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>cliquez pour des trucs sympas</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Offert par larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>faites glisser pour redimensionner</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Non enregistrée : %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Note : %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom : notes qui collent</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip : jamais en retard</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress : publiez vite</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox : trouvez vite</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell : écrivez mieux</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Versions d&apos;essai gratuites</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Visitez Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Jaune</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Vert</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>&amp;Bleu</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Rose</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>Vi&amp;olet</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>&amp;Gris</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Sombre</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>&amp;Enrouler/dérouler</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>&amp;Taille de la police</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>&amp;Couleur de la police</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>Couleur de la &amp;note</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>Toujours au &amp;premier plan</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>Fermer ce &amp;menu</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>&amp;Enrouler/dérouler les notes</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>&amp;Afficher/masquer les notes</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>Ajouter une &amp;note</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>&amp;Rechercher une note...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Profitez bien de Tackbloom, de la part de %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>Une petite icône apparaît dans la zone de notification ; cliquez dessus pour ajouter des notes et les gérer toutes ensemble.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Chaque note se contrôle par son menu « ? ».  Visitez de temps en temps notre site web pour les mises à jour ... merci !</translation>
    </message>
</context>
</TS>
