--TEST--
Flattening fields and annotations: field_flatten and page_flattenfield take a field's widgets on one page into its content (the field stays while a widget is left elsewhere), pdfdoc_flattenannotations every widget (true) or every annotation (false); the page looks as it did (pdftoppm), the form loses what went, the file stays clean; the binding's refusals
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/../interactive/widget_support.inc';
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }

$doc = new_form();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$s = pdfdoc_getsdfdoc($doc);
$p1 = pdfdoc_getpage($doc, 1);
$p2 = pdfdoc_getpage($doc, 2);
function widget($f, $page, $rect) {
    global $s;
    $w = widget_create($s, call_user_func_array('R', $rect), $f);
    widget_setbordercolor($w, new_colorpt(0.0, 0.0, 1.0), 3);
    page_annotpushback($page, $w);
    return $w;
}
$name = pdfdoc_fieldcreate($doc, 'name', Field_e_text);
widget($name, $p1, array(72, 700, 300, 730));
field_setvalue($name, 'Ada Lovelace');
$agree = pdfdoc_fieldcreate($doc, 'agree', Field_e_check);
widget($agree, $p1, array(72, 650, 92, 670));
field_setvalue($agree, true);
$both = pdfdoc_fieldcreate($doc, 'both', Field_e_text);
widget($both, $p1, array(72, 600, 300, 630));
widget($both, $p2, array(72, 600, 300, 630));
field_setvalue($both, 'On two pages');
$hidden = pdfdoc_fieldcreate($doc, 'hidden', Field_e_text);
$hw = widget($hidden, $p1, array(72, 550, 300, 580));
field_setvalue($hidden, 'Not shown');
annot_setflag($hw, Annot_e_hidden, true);
$note = text_create($s, R(400, 700, 420, 720));
annot_refreshappearance($note);
page_annotpushback($p1, $note);

function fields($doc) {
    $out = array();
    for ($it = pdfdoc_getfielditerator($doc); fielditerator_hasnext($it); fielditerator_next($it))
        $out[] = field_getname(fielditerator_current($it));
    return implode(',', $out);
}
function state($doc, $label) {
    printf("%s: page 1 %d annotations, page 2 %d; fields %s\n", $label, page_getnumannots(pdfdoc_getpage($doc, 1)),
        page_getnumannots(pdfdoc_getpage($doc, 2)), fields($doc));
}
$dir = sys_get_temp_dir() . '/vlm-flatten-' . getmypid();
@mkdir($dir);
// Page 1 as pdftoppm draws it (annotations drawn, hidden ones not).
function render($doc, $file) {
    global $dir;
    pdfdoc_save($doc, "$dir/$file.pdf", SDFDoc_e_linearized);
    tool('pdftoppm -r 72 -gray -f 1 -l 1 ' . escapeshellarg("$dir/$file.pdf") . ' ' . escapeshellarg("$dir/$file") . ' 2>/dev/null');
    $files = glob("$dir/$file*.pgm");
    $pgm = file_get_contents($files[0]);
    unlink($files[0]);
    preg_match('/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/', $pgm, $m);
    return substr($pgm, strlen($m[0]));
}
state($doc, 'made');
$before = render($doc, 'before');

echo 'a page listing none of its widgets: ', thrown(function () use ($name, $p2) { field_flatten($name, $p2); }), "\n";
page_flattenfield($p1, $both);
state($doc, 'both flattened on page 1');
field_flatten($name, $p1);
state($doc, 'name flattened');
pdfdoc_flattenannotations($doc, true);
state($doc, 'every widget flattened');
$after = render($doc, 'after');
$off = 0;
for ($i = 0; $i < strlen($before); $i++) if (abs(ord($before[$i]) - ord($after[$i])) > 16) $off++;
printf("pixels off by more than 16 levels: %s of %d (at most 0.5 %%)\n", $off <= strlen($before) / 200 ? 'few' : $off, strlen($before));
$ink = 0;
for ($i = 0; $i < strlen($after); $i++) if (ord($after[$i]) < 128) $ink++;
echo 'the flattened page has ink: ', $ink > 100 ? 'yes' : 'no', "\n";
$words = tool('pdftotext -f 1 -l 1 ' . escapeshellarg("$dir/after.pdf") . ' - 2>/dev/null');
preg_match_all('/[A-Za-z]+/', $words, $found);
echo 'pdftotext finds: ', implode(' ', $found[0]), "\n";
pdfdoc_flattenannotations($doc);
state($doc, 'every annotation flattened');
pdfdoc_save($doc, "$dir/last.pdf", 0);
exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS qpdf --check ' . escapeshellarg("$dir/last.pdf") . ' 2>&1', $lines, $rc);
echo 'qpdf --check: ', $rc == 0 ? 'clean' : implode("\n", $lines), "\n";
foreach (glob("$dir/*") as $file) unlink($file);
rmdir($dir);

echo "-- refusals\n";
$prelude = '$d = new_pdfdoc(); pdfdoc_pagepushback($d, pdfdoc_pagecreate($d)); $p = pdfdoc_getpage($d, 1); ';
foreach (array(
    'page_flattenfield($p, null);',
    'page_flattenfield($p, new_rect());',
    'page_flattenfield(null, null);',
    'page_flattenfield($p);',
    'pdfdoc_flattenannotations($d, 1);',
    'pdfdoc_flattenannotations(null);',
    'field_flatten(pdfdoc_fieldcreate($d, "x", Field_e_text), null);',
) as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($prelude . $code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    elseif (preg_match('/Warning: (.*) in Command line code on line \d+/', $out, $m)) echo 'warning: ', $m[1], "\n";
    else echo 'no error: ', trim($out), "\n";
}
--EXPECT--
made: page 1 5 annotations, page 2 1; fields name,agree,both,hidden
a page listing none of its widgets: -3 QVX_FieldFlatten: page 2 lists no widget of the field "name"
both flattened on page 1: page 1 4 annotations, page 2 1; fields name,agree,both,hidden
name flattened: page 1 3 annotations, page 2 1; fields agree,both,hidden
every widget flattened: page 1 1 annotations, page 2 0; fields 
pixels off by more than 16 levels: few of 484704 (at most 0.5 %)
the flattened page has ink: yes
pdftotext finds: Ada Lovelace On two pages
every annotation flattened: page 1 0 annotations, page 2 0; fields 
qpdf --check: clean
-- refusals
Type error in argument 2 of Page_FlattenField. Expected SWIGTYPE_p_korvane__PDF__Field
Type error in argument 2 of Page_FlattenField. Expected SWIGTYPE_p_korvane__PDF__Field
this pointer is NULL
warning: Wrong parameter count for page_flattenfield()
No matching function for overloaded 'PDFDoc_FlattenAnnotations'
this pointer is NULL
Type error in argument 2 of Field_Flatten. Expected SWIGTYPE_p_korvane__PDF__Page
