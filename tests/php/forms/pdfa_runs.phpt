--TEST--
PDF/A runs: the fifteen constructor forms and their inputs, findings and their objects, messages, saving, conversion, destroy and the raw handle, refused sizes and counts
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { $h = velmora_test_handles('PDFACompliance'); return $h['live']; }
function findings($r) {
    $out = array();
    for ($i = 0; $i < pdfacompliance_geterrorcount($r); $i++) {
        $code = pdfacompliance_geterror($r, $i);
        $objects = array();
        for ($j = 0; $j < pdfacompliance_getrefobjcount($r, $code); $j++) $objects[] = pdfacompliance_getrefobj($r, $code, $j);
        $out[] = $code . ($objects ? '(' . implode(',', $objects) . ')' : '');
    }
    return implode(' ', $out);
}
// The saved document's size in a message reads as N, so the table does not
// depend on the writer's exact bytes.
function attempt($what, $call) {
    global $size;
    try { $r = $call(); echo "$what: ", is_resource($r) ? findings($r) : var_export($r, true), "\n"; }
    catch (Exception $e) {
        $message = str_replace(array("size " . ($size + 1) . " ", "string's $size bytes"),
                               array("size N+1 ", "string's N bytes"), $e->getMessage());
        printf("%s: %s (%d)\n", $what, $message, $e->getCode());
    }
}
// A document with a few defects: no /ID, no output intent (its page paints
// in DeviceGray: the conversion adds one), no XMP, a page with /AA, two
// hidden annotations, a Launch action.
$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$page = page_getsdfobj(pdfdoc_getpage($doc, 1));
obj_putdict($page, "AA");
$annots = obj_putarray($page, "Annots");
foreach (array(1, 2) as $n) {
    $a = pdfdoc_createindirectdict($doc);
    obj_putname($a, "Subtype", "Square");
    obj_putrect($a, "Rect", 0, 0, 10, 10);
    obj_putnumber($a, "F", 2);
    obj_pushback($annots, $a);
}
$launch = obj_putdict($a, "A");
obj_putname($launch, "S", "Launch");
$info = pdfdoc_getdocinfo($doc);
pdfdocinfo_settitle($info, "Runs");
obj_put($page, "Contents", pdfdoc_createindirectstream($doc, "0 0 10 10 re f", 14));
$bytes = pdfdoc_save($doc, 0);
$path = sys_get_temp_dir() . '/vlm-pdfa-' . getmypid() . '.pdf';
file_put_contents($path, $bytes);
$size = strlen($bytes);
echo "objects: page ", obj_getobjnum($page), ", annotations ", obj_getobjnum(obj_getat($annots, 0)), ' ',
    obj_getobjnum($a), ", catalog ", obj_getobjnum(pdfdoc_getroot($doc)), "\n";

// The forms, file and buffer, each with the inputs it gives.
$e = PDFACompliance_e_PDFA5_3_2_1;
attempt(' 2 file', function () use ($path) { return new_pdfacompliance(false, $path); });
attempt(' 3 file, password', function () use ($path) { return new_pdfacompliance(false, $path, ""); });
attempt(' 4 buffer', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size); });
attempt(' 5 file, 2B', function () use ($path) { return new_pdfacompliance(false, $path, "", PDFACompliance_e_Level2B); });
attempt(' 6 buffer, password', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size, ""); });
attempt(' 7 file, code, no count', function () use ($path, $e) { return new_pdfacompliance(false, $path, "", 2, $e); });
attempt(' 8 buffer, 1A', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size, "", 1); });
attempt(' 9 file, code excluded', function () use ($path, $e) { return new_pdfacompliance(false, $path, "", 2, $e, 1); });
attempt('10 buffer, code, no count', function () use ($bytes, $size, $e) { return new_pdfacompliance(false, $bytes, $size, "", 2, $e); });
attempt('11 file, one object', function () use ($path, $e) { return new_pdfacompliance(false, $path, "", 2, $e, 0, 1); });
attempt('12 buffer, code excluded', function () use ($bytes, $size, $e) { return new_pdfacompliance(false, $bytes, $size, "", 2, $e, 1); });
attempt('13 file, first stop', function () use ($path) { return new_pdfacompliance(false, $path, "", 2, 10, 1, 10, true); });
attempt('14 buffer, no objects', function () use ($bytes, $size, $e) { return new_pdfacompliance(false, $bytes, $size, "", 2, $e, 0, 0); });
attempt('15 buffer, first stop', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size, "", 2, 131, 1, 10, true); });
attempt('   converted', function () use ($bytes, $size) { return new_pdfacompliance(true, $bytes, $size); });
attempt('   an empty buffer', function () use ($bytes) { return new_pdfacompliance(true, $bytes, 0, "", 2, 1, 0, 10, true); });

// Saving: unconverted, the bytes as given; converted, the new document.
$plain = new_pdfacompliance(false, $bytes, $size);
$converted = new_pdfacompliance(true, $path);
var_dump(pdfacompliance_saveas($plain) === $bytes, pdfacompliance_saveas($plain, true) === $bytes);
$out = pdfacompliance_saveas($converted);
$reread = new_pdfacompliance(false, $out, strlen($out));
echo 'converted and read again: ', findings($reread), "\n";
pdfacompliance_saveas($converted, "$path.out.pdf");
pdfacompliance_saveas($converted, "$path.lin.pdf", true);
var_dump(file_get_contents("$path.out.pdf") === $out, pdfdoc_islinearized(new_pdfdoc("$path.lin.pdf")));
unlink("$path.out.pdf");
unlink("$path.lin.pdf");

// Messages: ours, the codes this core does not check, no text for non-codes.
foreach (array(10, 131, 5321, PDFACompliance_e_PDFA3_6_1, PDFACompliance_e_PDFA2_3_2, PDFACompliance_e_PDFA7_8_31, PDFACompliance_e_PDFA_3E1, 99999, -1) as $code)
    echo $code, ': ', var_export(pdfacompliance_getpdfaerrormessage($code), true), "\n";

// Indexes with no entry, levels, counts and sizes.
attempt('error 9', function () use ($plain) { return pdfacompliance_geterror($plain, 9); });
attempt('error -1', function () use ($plain) { return pdfacompliance_geterror($plain, -1); });
attempt('object 3 of 5321', function () use ($plain) { return pdfacompliance_getrefobj($plain, 5321, 3); });
attempt('object 0 of 41', function () use ($plain) { return pdfacompliance_getrefobj($plain, 41, 0); });
attempt('objects of 41', function () use ($plain) { return pdfacompliance_getrefobjcount($plain, 41); });
attempt('level 0', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size, "", 0); });
attempt('level 9', function () use ($path) { return new_pdfacompliance(false, $path, "", 9); });
attempt('count 2', function () use ($path) { return new_pdfacompliance(false, $path, "", 2, 131, 2); });
attempt('count -1', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size, "", 2, 131, -1); });
attempt('max objects -1', function () use ($path) { return new_pdfacompliance(false, $path, "", 2, 131, 0, -1); });
attempt('size over the string', function () use ($bytes, $size) { return new_pdfacompliance(false, $bytes, $size + 1); });
attempt('size -1', function () use ($bytes) { return new_pdfacompliance(false, $bytes, -1); });
attempt('a cut buffer', function () use ($bytes) { return new_pdfacompliance(false, $bytes, 100); });
attempt('no such file', function () { return new_pdfacompliance(false, "/nonexistent/none.pdf"); });
attempt('a path with a zero byte', function () use ($path) { return new_pdfacompliance(false, "$path\0x"); });

// Destroy: released at once; calls after it hand the core a null handle.
$before = live();
$run = new_pdfacompliance(false, $bytes, $size);
pdfacompliance_destroy($run);
echo 'destroyed: ', live() - $before, " left\n";
attempt('count after destroy', function () use ($run) { return pdfacompliance_geterrorcount($run); });
attempt('destroy again', function () use ($run) { return pdfacompliance_destroy($run); });
unset($run);

// One run in two objects: the second release is ignored, use between is an error.
$first = new_pdfacompliance(false, $bytes, $size);
$box = pdfacompliance_mp_pdfac_get($first);
$second = new_pdfacompliance($box);
echo get_resource_type($box), ', ', findings($second), "\n";
unset($first);
attempt('the other object', function () use ($second) { return pdfacompliance_geterrorcount($second); });
unset($second, $box);
echo 'both released: ', live() - $before, " left\n";

// A run set into an object: the one held before is forgotten, not
// released, and may be adopted again.
$a = new_pdfacompliance(false, $bytes, $size);
$b = new_pdfacompliance(false, $bytes, $size, "", 1);
$old = pdfacompliance_mp_pdfac_get($a);
pdfacompliance_mp_pdfac_set($a, pdfacompliance_mp_pdfac_get($b));
pdfacompliance_mp_pdfac_set($b, $old);
echo 'swapped: ', findings($a), ' / ', findings($b), ', ', live() - $before, " runs\n";
unset($a, $b, $old);
echo 'released: ', live() - $before, " runs\n";
$c = new_pdfacompliance(false, $bytes, $size);
$keep = new_pdfacompliance(false, $path, "", 1);
pdfacompliance_mp_pdfac_set($c, pdfacompliance_mp_pdfac_get($keep));
echo 'one forgotten, kept for the request: ', live() - $before, ' runs; ', findings($c), "\n";
unlink($path);
--EXPECT--
objects: page 3, annotations 4 5, catalog 2
 2 file: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
 3 file, password: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
 4 buffer: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
 5 file, 2B: 131 221(2) 5321(4,5) 5331(4,5) 611(5) 621(3) 721(2) 10
 6 buffer, password: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
 7 file, code, no count: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
 8 buffer, 1A: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 81(2) 10
 9 file, code excluded: 131 221(2) 611(5) 621(3) 721(2) 10
10 buffer, code, no count: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
11 file, one object: 131 221(2) 5321(4) 611(5) 621(3) 721(2) 10
12 buffer, code excluded: 131 221(2) 611(5) 621(3) 721(2) 10
13 file, first stop: 131
14 buffer, no objects: 131 221 5321 611 621 721 10
15 buffer, first stop: 221(2)
   converted: 5321(4,5) 10
   an empty buffer: QVX_PDFAComplianceCreateFromBuffer: the file cannot be read as a PDF file: unable to find trailer dictionary while recovering damaged file (-3)
bool(true)
bool(true)
converted and read again: 5321(4,5) 10
bool(true)
bool(true)
10: 'not every rule of this level was checked; not confirmed compliant'
131: 'the file trailer has no /ID'
5321: 'an annotation is not printed, or is hidden, invisible or not to be viewed'
361: 'a width of the font dictionary disagrees with the advance of the embedded program\'s glyph'
232: 'an ICCBased colour space\'s profile is not valid, of a version the level allows, or of its /N components'
7831: 'not checked by this core'
1: 'not checked by this core'
99999: NULL
-1: NULL
error 9: QVX_PDFAComplianceGetError: index 9 names no error (the run lists 7) (-3)
error -1: QVX_PDFAComplianceGetError: index 4294967295 names no error (the run lists 7) (-3)
object 3 of 5321: QVX_PDFAComplianceGetRefObj: index 3 names no object of code 5321 (the run recorded 2) (-3)
object 0 of 41: QVX_PDFAComplianceGetRefObj: index 0 names no object of code 41 (the run recorded 0) (-3)
objects of 41: 0
level 0: QVX_PDFAComplianceCreateFromBuffer: conformance level 0 is none of 1 (1A) to 8 (3U) (-3)
level 9: QVX_PDFAComplianceCreateFromFile: conformance level 9 is none of 1 (1A) to 8 (3U) (-3)
count 2: count 2 is neither 0 nor 1: the excluded codes given are the one code before it (-3)
count -1: count -1 is neither 0 nor 1: the excluded codes given are the one code before it (-3)
max objects -1: QVX_PDFAComplianceCreateFromFile: max_ref_objs -1 is negative (0 records no objects) (-3)
size over the string: size N+1 is outside the string's N bytes (-3)
size -1: size 18446744073709551615 is outside the string's N bytes (-3)
a cut buffer: QVX_PDFAComplianceCreateFromBuffer: the file cannot be read as a PDF file: unable to find trailer dictionary while recovering damaged file (-3)
no such file: QVX_PDFAComplianceCreateFromFile: cannot open the file '/nonexistent/none.pdf': No such file or directory (-3)
a path with a zero byte: path contains a zero byte (-3)
destroyed: 0 left
count after destroy: QVX_PDFAComplianceGetErrorCount: null PDF/A run (-3)
destroy again: NULL
_p_QVX_PDFACompliance, 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10
the other object: QVX_PDFAComplianceGetErrorCount: invalid PDF/A run handle: it was released, or the value is no run (-3)
both released: 0 left
swapped: 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 81(2) 10 / 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 10, 2 runs
released: 0 runs
one forgotten, kept for the request: 2 runs; 131 221(2) 5321(4,5) 611(5) 621(3) 721(2) 81(2) 10
