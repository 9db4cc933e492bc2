<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>已隐藏</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>已卷起</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>在屏幕外</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>（空便笺）</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>不是文本：以只读方式打开</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>查找便笺</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>查找文本</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>输入文字以查找便笺</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>找到的便笺</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 张便笺</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n 张便笺</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>没有便笺包含此文本</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%n 张便笺中的 %1 张</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom：文件太大，无法作为便笺</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%2 中的 %1 超出了便笺能容纳的大小（%3 MiB），因此不作为便笺显示。该文件保持原样。</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom：已恢复未保存的便笺</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>上次未能保存的便笺已放回 %1：%2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 张便笺未保存</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n 张便笺未保存</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>无法将便笺写入 %1（%2）。该便笺已标记，程序会再次尝试保存；程序运行期间不会丢失任何内容。</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>无法将 %n 张便笺写入 %1（%2）。这些便笺已标记，程序会再次尝试保存；程序运行期间不会丢失任何内容。</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom：便笺未保存</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom：便笺未删除</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%2 中的 %1：%3。便笺已保留。</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>便笺菜单</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>点击发现好东西</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>由 larkspursoft.example 提供</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>拖动以调整大小</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>未保存：%1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>便笺</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>便笺：%1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom：贴得牢的便笺</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip：永不迟到</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress：快速出版</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox：快速找到</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell：写得更好</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>下载免费试用版</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>访问 Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>黄色(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>绿色(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>蓝色(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>粉色(&amp;P)</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>紫色(&amp;U)</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>灰色(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>深色(&amp;D)</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>卷起/展开(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>字号(&amp;S)</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>字体颜色(&amp;C)</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>便笺颜色(&amp;N)</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>总在最前(&amp;T)</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>关闭此菜单(&amp;X)</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>卷起/展开便笺(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>显示/隐藏便笺(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>添加便笺(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>查找便笺(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;X)</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>欢迎使用 %1 (%2) 出品的 Tackbloom。</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>您会在通知区域看到一个小图标，单击它即可添加便笺并统一控制所有便笺。</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>每张便笺都可以通过其“?”菜单控制。  请不时访问我们的网站获取更新 ... 谢谢！</translation>
    </message>
</context>
</TS>
