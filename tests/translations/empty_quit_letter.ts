<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="Resourcen.MenueAblageBeendenShort">
        <source>Q</source>
        <translation></translation>
    </message>
    <message id="Resourcen.MenueAblageBeenden">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="Resourcen.MenuAblageFullscreen">
        <source>Fullscreen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
