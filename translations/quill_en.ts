<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's own texts are English. This translation corrects the misspellings that the
     texts of the Windows version carry, which the source keeps as they are: texts that
     files, tests and users match keep their identity, and LANGUAGE=C shows them as written.
     Only corrected texts belong here. -->
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Errors</name>
    <message>
        <source>An unknown error occured</source>
        <translation>An unknown error occurred</translation>
    </message>
</context>
<context>
    <name>RenderJob</name>
    <message>
        <source>An error occured during loading: %1: %2</source>
        <translation>An error occurred during loading: %1: %2</translation>
    </message>
</context>
<context>
    <name>TCaptionForm</name>
    <message>
        <source>Justifycation</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Dont Print If Zero</source>
        <translation>Don&apos;t Print If Zero</translation>
    </message>
</context>
<context>
    <name>TGroupFor</name>
    <message>
        <source>Goup Rules</source>
        <translation>Group Rules</translation>
    </message>
    <message>
        <source>Form </source>
        <translation>From </translation>
    </message>
</context>
<context>
    <name>TQuillPreview</name>
    <message>
        <source>An error occured during loading</source>
        <translation>An error occurred during loading</translation>
    </message>
    <message>
        <source>Todays Date? (%1)</source>
        <translation>Today&apos;s Date? (%1)</translation>
    </message>
</context>
<context>
    <name>TRepForm</name>
    <message>
        <source>&amp;Precent</source>
        <translation>&amp;Percent</translation>
    </message>
    <message>
        <source>Center Horizontaly</source>
        <translation>Center Horizontally</translation>
    </message>
    <message>
        <source>Center Verticaly</source>
        <translation>Center Vertically</translation>
    </message>
    <message>
        <source>Sapce Equally Horizontal</source>
        <translation>Space Equally Horizontal</translation>
    </message>
</context>
<context>
    <name>TSetPanelForm</name>
    <message>
        <source>Goup Rules</source>
        <translation>Group Rules</translation>
    </message>
</context>
</TS>
