--TEST--
XFDF both ways: FDF documents read from XFDF data or an XFDF file, and written as XFDF text or files
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fields_support.inc';
$dir = sys_get_temp_dir() . '/vlm-xfdf-' . getmypid();
@mkdir($dir);
$xfdf = '<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
<f href="form.pdf"/>
<ids original="0102" modified="A0B0"/>
<fields>
<field name="person"><field name="name"><value>Ann &amp; Bob</value></field>
<field name="tags"><value>a</value><value>b</value></field></field>
<field name="note"><value>line one
line two</value></field>
</fields>
</xfdf>';
// Data: text starting with "<" after a byte-order mark and white space.
foreach (array($xfdf, "\xEF\xBB\xBF \n" . $xfdf) as $text) {
    $doc = fdfdoc_createfromxfdf($text);
    echo get_resource_type($doc), ' ', swig_VelmoraPHP_get_newobject($doc), ' ', fdfdoc_getpdffilename($doc), "\n";
    echo str_replace("\n", '|', walk_fdf($doc)), "\n";
    echo bin2hex(obj_getbuffer(obj_getat(fdfdoc_getid($doc), 1))), "\n";
}
// A path otherwise; data is never opened as a file.
file_put_contents("$dir/data.xfdf", $xfdf);
echo str_replace("\n", '|', walk_fdf(fdfdoc_createfromxfdf("$dir/data.xfdf"))), "\n";
echo thrown(function () use ($dir) { fdfdoc_createfromxfdf("$dir/none.xfdf"); }) !== 'no exception' ? 'missing file refused' : '', "\n";
$refused = array(
    '<!DOCTYPE xfdf [<!ENTITY x "y">]><xfdf/>',
    '<xfdf><fields><field name="a"><value>&x;</value></field></fields></xfdf>',
    '<xfdf><fields><field name="a"><value>open',
    '<other/>',
    '<xfdf><annots><square page="0"><contents>&x;</contents></square></annots></xfdf>',
);
foreach ($refused as $text) echo thrown(function () use ($text) { fdfdoc_createfromxfdf($text); }), "\n";

// Written: as text and to a file, read back the same.
$fdf = new_fdfdoc();
fdfdoc_fieldcreate($fdf, 'a.b', Field_e_text, '<less> & "quoted"');
fdfdoc_fieldcreate($fdf, 'a.c', Field_e_radio, 'On');
fdfdoc_fieldcreate($fdf, 'euro', Field_e_text, "\xE2\x82\xAC");
fdfdoc_setpdffilename($fdf, 'f.pdf');
$text = fdfdoc_saveasxfdf($fdf);
echo $text;
fdfdoc_saveasxfdf($fdf, "$dir/out.xfdf");
echo var_export(file_get_contents("$dir/out.xfdf") === $text, true), "\n";
echo walk_fdf(fdfdoc_createfromxfdf($text)), "\n";
echo walk_fdf(fdfdoc_createfromxfdf("$dir/out.xfdf")), "\n";
fdfdoc_fieldcreate($fdf, 'bad', Field_e_text, "a\x01b");
echo thrown(function () use ($fdf) { fdfdoc_saveasxfdf($fdf); }), "\n";
// Merging annotations from XFDF that holds none.
echo thrown(function () use ($fdf) { fdfdoc_mergeannots($fdf, '<xfdf/>'); }), "\n";
echo thrown(function () use ($fdf) { fdfdoc_mergeannots($fdf, '<xfdf/>', 'someone'); }), "\n";
foreach (glob("$dir/*") as $file) unlink($file);
rmdir($dir);
--EXPECT--
_p_korvane__FDF__FDFDoc 1 form.pdf
person.name=Ann & Bob, person.tags=[a b], note=line one|line two
a0b0
_p_korvane__FDF__FDFDoc 1 form.pdf
person.name=Ann & Bob, person.tags=[a b], note=line one|line two
a0b0
person.name=Ann & Bob, person.tags=[a b], note=line one|line two
missing file refused
-3 QVX_FDFDocCreateFromXFDF: the XFDF cannot be read: it holds a DOCTYPE, which XFDF read here may not
-3 QVX_FDFDocCreateFromXFDF: the XFDF cannot be read: it is no well-formed XML: undefined entity at line 1, column 37
-3 QVX_FDFDocCreateFromXFDF: the XFDF cannot be read: it is no well-formed XML: no element found at line 1, column 41
-3 QVX_FDFDocCreateFromXFDF: the XFDF cannot be read: its root element is <other>, not <xfdf>
-3 QVX_FDFDocCreateFromXFDF: the XFDF cannot be read: it is no well-formed XML: undefined entity at line 1, column 41
<?xml version="1.0" encoding="UTF-8"?>
<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">
<f href="f.pdf"/>
<fields>
<field name="a">
<field name="b">
<value>&lt;less&gt; &amp; "quoted"</value>
</field>
<field name="c">
<value>On</value>
</field>
</field>
<field name="euro">
<value>€</value>
</field>
</fields>
</xfdf>
true
a.b=<less> & "quoted", a.c=On, euro=€
a.b=<less> & "quoted", a.c=On, euro=€
-3 QVX_FDFDocSaveAsXFDFAsString: the value of the FDF field "bad" holds a character XML 1.0 cannot carry (U+0001), so it cannot be written as XFDF
no exception
no exception
