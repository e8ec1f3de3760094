<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="Resourcen.MenuAblage">
        <source>File</source>
        <translation>Ablage</translation>
    </message>
</context>
</TS>
