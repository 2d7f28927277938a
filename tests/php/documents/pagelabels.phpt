--TEST--
Page labels: a 30-page document labelled in every style with prefixes and starts, saved and reopened, the titles of a table of pages, the label forms, changes through a label, removal, core errors, the labels of real files
--FILE--
<?php
function attempt($what, $call) {
    try { $r = $call(); echo "$what: ", is_resource($r) ? get_resource_type($r) : var_export($r, true), "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
function describe($label, $page) {
    if (!pagelabel_isvalid($label)) return 'no label';
    return sprintf("'%s' (style %d, prefix '%s', start %d, pages %d-%d)", pagelabel_getlabeltitle($label, $page),
        pagelabel_getstyle($label), pagelabel_getprefix($label), pagelabel_getstart($label),
        pagelabel_getfirstpagenum($label), pagelabel_getlastpagenum($label));
}
function titles($doc) {
    $out = array();
    for ($p = 1; $p <= pdfdoc_getpagecount($doc); $p++) {
        $l = pdfdoc_getpagelabel($doc, $p);
        $out[] = pagelabel_isvalid($l) ? pagelabel_getlabeltitle($l, $p) : '-';
    }
    return implode(' ', $out);
}
$doc = new_pdfdoc();
for ($i = 0; $i < 30; $i++) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$sdf = pdfdoc_getsdfdoc($doc);
$runs = array(
    array(1, pagelabel_create($sdf, PageLabel_e_roman_lowercase)),
    array(5, pagelabel_create($sdf, PageLabel_e_decimal, 'Ch1-')),
    array(10, pagelabel_create($sdf, PageLabel_e_roman_uppercase, '', 40)),
    array(15, pagelabel_create($sdf, PageLabel_e_alphabetic_uppercase, 'App-', 25)),
    array(21, pagelabel_create($sdf, PageLabel_e_alphabetic_lowercase, '', 1)),
    array(25, pagelabel_create($sdf, PageLabel_e_none, 'Cover')),
    array(28, pagelabel_create($sdf, PageLabel_e_decimal, "\xCE\x95-", 998)),
);
printf("%s, owned %d, valid %s, pages %d-%d\n", get_resource_type($runs[0][1]), swig_VelmoraPHP_get_newobject($runs[0][1]),
    var_export(pagelabel_isvalid($runs[0][1]), true), pagelabel_getfirstpagenum($runs[0][1]), pagelabel_getlastpagenum($runs[0][1]));
foreach ($runs as $run) pdfdoc_setpagelabel($doc, $run[0], $run[1]);
// Its pages as they stood when it was set: the labels after it came later.
echo 'a label set names what the document holds: ', describe($runs[2][1], 10), "\n";
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
echo titles($again), "\n";
foreach (array(1, 4, 5, 9, 10, 14, 15, 17, 20, 21, 24, 25, 27, 28, 30) as $page)
    printf("page %2d: %s\n", $page, describe(pdfdoc_getpagelabel($again, $page), $page));
foreach (array(0, 31) as $page) printf("page %d: %s\n", $page, describe(pdfdoc_getpagelabel($again, $page), $page));
echo 'constants: ', PageLabel_e_decimal, PageLabel_e_roman_uppercase, PageLabel_e_roman_lowercase,
    PageLabel_e_alphabetic_uppercase, PageLabel_e_alphabetic_lowercase, PageLabel_e_none, "\n";

// Changing a label read from the document changes the document; a copy shares the dictionary.
$label = pdfdoc_getpagelabel($again, 16);
$copy = new_pagelabel($label);
pagelabel_setstyle($copy, PageLabel_e_roman_lowercase);
pagelabel_setprefix($copy, "Anh\xC3\xA4ng ");
pagelabel_setstart($label, 1);
echo 'after changing the copy and the label: ', describe(pdfdoc_getpagelabel($again, 16), 16), "\n";
pagelabel_setprefix($label, null);
echo 'an empty prefix: ', describe($label, 15), "\n";
// A label set again elsewhere, then removed.
pdfdoc_setpagelabel($again, 3, $label);
echo titles($again), "\n";
pdfdoc_removepagelabel($again, 3);
pdfdoc_removepagelabel($again, 2);  // none there: nothing changes
echo titles($again), "\n";
pdfdoc_removepagelabel($again, 1);  // page 1 falls back to decimal numbers
echo titles($again), "\n";

// The constructor forms: no label, over a dictionary with pages, copies.
$none = new_pagelabel();
printf("new_pagelabel(): valid %s, pages %d-%d, object %s\n", var_export(pagelabel_isvalid($none), true),
    pagelabel_getfirstpagenum($none), pagelabel_getlastpagenum($none), var_export(pagelabel_getsdfobj($none), true));
attempt('its title', function () use ($none) { return pagelabel_getlabeltitle($none, 1); });
$dict = pagelabel_getsdfobj(pdfdoc_getpagelabel($again, 12));
foreach (array(array($dict), array($dict, 4), array($dict, 4, 9)) as $args) {
    $l = call_user_func_array('new_pagelabel', $args);
    printf("new_pagelabel with %d arguments: pages %d-%d, title of page 6 '%s'\n", count($args),
        pagelabel_getfirstpagenum($l), pagelabel_getlastpagenum($l), pagelabel_getlabeltitle($l, 6));
}
$l = new_pagelabel($dict, 4, 9);
$c = new_pagelabel($l);
unset($l);
echo 'a copy outlives its source: ', describe($c, 5), "\n";

// Integers pass to the core as they are; what it refuses is a core error.
attempt('style 17', function () use ($c) { pagelabel_setstyle($c, 17); });
attempt('start 0', function () use ($c) { pagelabel_setstart($c, 0); });
attempt('title of page 0', function () use ($c) { return pagelabel_getlabeltitle($c, 0); });
attempt('create with style -1', function () use ($sdf) { return pagelabel_create($sdf, -1); });
attempt('set at page 31', function () use ($again, $c) { pdfdoc_setpagelabel($again, 31, $c); });
attempt('set from no label', function () use ($again, $none) { pdfdoc_setpagelabel($again, 2, $none); });
attempt('remove at page -1', function () use ($again) { pdfdoc_removepagelabel($again, -1); });
pagelabel_setstart($c, 4294967298);  // the low 32 bits: 2
echo 'start 2**32 + 2: ', pagelabel_getstart($c), "\n";
unset($again);
attempt('a label of a closed document', function () use ($c) { return pagelabel_getstart($c); });
echo 'and it is no label: ', var_export(pagelabel_isvalid($c), true), "\n";

// Real files.
$dir = getenv('VLM_PHPT_DIR') . '/fixtures/';
foreach (array('qpdf__qtest__qpdf__merge-three-files-1.pdf', 'qpdf__qtest__qpdf__linearization-bounds-1.pdf') as $name) {
    $file = new_pdfdoc($dir . $name);
    echo "$name:\n  ", str_replace(' ', '|', titles($file)), "\n";
}
--EXPECT--
_p_korvane__PDF__PageLabel, owned 1, valid true, pages -1--1
a label set names what the document holds: 'XL' (style 1, prefix '', start 40, pages 10-30)
i ii iii iv Ch1-1 Ch1-2 Ch1-3 Ch1-4 Ch1-5 XL XLI XLII XLIII XLIV App-Y App-Z App-AA App-BB App-CC App-DD a b c d Cover Cover Cover Ε-998 Ε-999 Ε-1000
page  1: 'i' (style 2, prefix '', start 1, pages 1-4)
page  4: 'iv' (style 2, prefix '', start 1, pages 1-4)
page  5: 'Ch1-1' (style 0, prefix 'Ch1-', start 1, pages 5-9)
page  9: 'Ch1-5' (style 0, prefix 'Ch1-', start 1, pages 5-9)
page 10: 'XL' (style 1, prefix '', start 40, pages 10-14)
page 14: 'XLIV' (style 1, prefix '', start 40, pages 10-14)
page 15: 'App-Y' (style 3, prefix 'App-', start 25, pages 15-20)
page 17: 'App-AA' (style 3, prefix 'App-', start 25, pages 15-20)
page 20: 'App-DD' (style 3, prefix 'App-', start 25, pages 15-20)
page 21: 'a' (style 4, prefix '', start 1, pages 21-24)
page 24: 'd' (style 4, prefix '', start 1, pages 21-24)
page 25: 'Cover' (style 5, prefix 'Cover', start 1, pages 25-27)
page 27: 'Cover' (style 5, prefix 'Cover', start 1, pages 25-27)
page 28: 'Ε-998' (style 0, prefix 'Ε-', start 998, pages 28-30)
page 30: 'Ε-1000' (style 0, prefix 'Ε-', start 998, pages 28-30)
page 0: no label
page 31: no label
constants: 012345
after changing the copy and the label: 'Anhäng ii' (style 2, prefix 'Anhäng ', start 1, pages 15-20)
an empty prefix: 'i' (style 2, prefix '', start 1, pages 15-20)
i ii i ii Ch1-1 Ch1-2 Ch1-3 Ch1-4 Ch1-5 XL XLI XLII XLIII XLIV i ii iii iv v vi a b c d Cover Cover Cover Ε-998 Ε-999 Ε-1000
i ii iii iv Ch1-1 Ch1-2 Ch1-3 Ch1-4 Ch1-5 XL XLI XLII XLIII XLIV i ii iii iv v vi a b c d Cover Cover Cover Ε-998 Ε-999 Ε-1000
1 2 3 4 Ch1-1 Ch1-2 Ch1-3 Ch1-4 Ch1-5 XL XLI XLII XLIII XLIV i ii iii iv v vi a b c d Cover Cover Cover Ε-998 Ε-999 Ε-1000
new_pagelabel(): valid false, pages -1--1, object NULL
its title: QVX_PageLabelGetLabelTitle: the page label is not valid (it has no label dictionary) (-3)
new_pagelabel with 1 arguments: pages -1--1, title of page 6 'XLV'
new_pagelabel with 2 arguments: pages 4--1, title of page 6 'XLII'
new_pagelabel with 3 arguments: pages 4-9, title of page 6 'XLII'
a copy outlives its source: 'XLI' (style 1, prefix '', start 40, pages 4-9)
style 17: QVX_PageLabelSetStyle: style 17 is none of 0 (decimal) to 5 (none) (-3)
start 0: QVX_PageLabelSetStart: start 0 is below 1 (labels count from 1) (-3)
title of page 0: QVX_PageLabelGetLabelTitle: page 0 is no page number (pages count from 1) (-3)
create with style -1: QVX_PageLabelCreate: style -1 is none of 0 (decimal) to 5 (none) (-3)
set at page 31: QVX_PDFDocSetPageLabel: page 31 is not a page of the document (it has 30 pages) (-3)
set from no label: QVX_PDFDocSetPageLabel: the page label is not valid (it has no label dictionary) (-3)
remove at page -1: QVX_PDFDocRemovePageLabel: page -1 is no page number (pages count from 1) (-3)
start 2**32 + 2: 2
a label of a closed document: QVX_PageLabelGetStart: the page label's dictionary is gone (its document is closed, or it was freed) (-3)
and it is no label: false
qpdf__qtest__qpdf__merge-three-files-1.pdf:
  |i|iii|iv|v|liv||||||||||
qpdf__qtest__qpdf__linearization-bounds-1.pdf:
  ||i|ii|iii|iv|v|||vi|vii||2|3|4|6|7|8|9||12|13|16059|l|li|lii|liii|liv|lv|liv
