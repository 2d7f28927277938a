--TEST--
numbers set through the object calls are written as integers when whole (up to 2^53) and otherwise as the shortest decimal that reads back equal, by a full, an incremental and a linearized save and by obj_write
--INI--
velmora_host.test=1
--FILE--
<?php
$values = array(0, -0.0, 3, -12, 2147483648, 9007199254740992, -9007199254740992, 9007199254740994, 0.5, 1e-7,
                1e20, 1 / 3, -2.75);

// A document of one page whose catalog holds /V0, /V1, ... set to the values.
function build($values) {
    $doc = new_sdfdoc();
    $catalog = sdfdoc_createindirectdict($doc);
    obj_putname($catalog, 'Type', 'Catalog');
    obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
    $pages = sdfdoc_createindirectdict($doc);
    obj_putname($pages, 'Type', 'Pages');
    obj_putnumber($pages, 'Count', 1);
    obj_put($catalog, 'Pages', $pages);
    $page = sdfdoc_createindirectdict($doc);
    obj_putname($page, 'Type', 'Page');
    obj_put($page, 'Parent', $pages);
    obj_putrect($page, 'MediaBox', 0, 0, 200, 100);
    obj_pushback(obj_putarray($pages, 'Kids'), $page);
    foreach ($values as $i => $v) obj_putnumber($catalog, "V$i", $v);
    return $doc;
}
// The number tokens written under /V0, /V1, ... in PDF syntax.
function tokens($text, $count) {
    preg_match_all('~/V(\d+) ([^\s/>\]]+)~', $text, $m, PREG_SET_ORDER);
    $found = array();
    foreach ($m as $hit) $found[(int)$hit[1]] = $hit[2];
    $out = array();
    for ($i = 0; $i < $count; $i++) $out[] = isset($found[$i]) ? $found[$i] : '(missing)';
    return $out;
}
// Whether every /Vi of the document's catalog reads back equal to its value.
function reads_back($bytes, $values) {
    $doc = new_sdfdoc($bytes, strlen($bytes));
    $catalog = obj_findobj(sdfdoc_gettrailer($doc), 'Root');
    foreach ($values as $i => $v) {
        $o = obj_findobj($catalog, "V$i");
        if ($o === null || obj_getnumber($o) !== (float)$v) return "V$i DIFFERS";
    }
    return 'equal';
}

$path = sys_get_temp_dir() . '/vlm-numbers-' . getmypid() . '.pdf';
$doc = build($values);
// The first form: no object streams, so the objects stand in the file as written.
sdfdoc_save($doc, $path, 0, '%PDF-1.4');
$full = file_get_contents($path);
$linear = sdfdoc_save(build($values), SDFDoc_e_linearized, '%PDF-1.4');
// An incremental save: a base without the numbers, then the numbers set.
$base = sdfdoc_save(build(array()), 0, '%PDF-1.4');
$again = new_sdfdoc($base, strlen($base));
$catalog = obj_findobj(sdfdoc_gettrailer($again), 'Root');
foreach ($values as $i => $v) obj_putnumber($catalog, "V$i", $v);
$incremental = sdfdoc_save($again, SDFDoc_e_incremental, '');
// obj_write, of the dictionary and of each number alone.
$sink = new_filter(velmora_test_sink(), true);
$writer = new_filterwriter($sink);
obj_write(obj_findobj(sdfdoc_gettrailer($doc), 'Root'), $writer);
foreach ($values as $i => $v) {
    filterwriter_writestring($writer, " /V$i ");
    $set = new_objset();
    obj_write(objset_createnumber($set, $v), $writer);
}
filterwriter_flush($writer);
$reader = new_filterreader(filter_createinputiterator($sink));
$written = '';
while (($piece = filterreader_read($reader, 65536)) !== '') $written .= $piece;
list($dict_part, $alone_part) = explode('>>', $written, 2);

$n = count($values);
$columns = array('full' => tokens($full, $n), 'incremental' => tokens(substr($incremental, strlen($base)), $n),
                 'linearized' => tokens($linear, $n), 'obj_write' => tokens($dict_part, $n),
                 'obj_write alone' => tokens($alone_part, $n));
$labels = array('0', '-0', '3', '-12', '2^31', '2^53', '-2^53', '2^53+2', '0.5', '1e-7', '1e20', '1/3', '-2.75');
foreach ($values as $i => $v) {
    $forms = array();
    foreach ($columns as $column) $forms[] = $column[$i];
    $same = count(array_unique($forms)) === 1 ? 'by every writer' : 'DIFFERENT: ' . implode(' ', $forms);
    // The written form read as a number is the value.
    $exact = (float)$forms[0] === (float)$v ? 'reads back equal' : 'reads back DIFFERENT';
    printf("%-7s %-25s %s, %s\n", $labels[$i], $forms[0], $same, $exact);
}
printf("reopened: full %s, incremental %s, linearized %s\n", reads_back($full, $values),
    reads_back($incremental, $values), reads_back($linear, $values));
// No exponent anywhere, and a real never written where the value is whole.
echo preg_match('~/V\d+ [-0-9.]*[eE]~', $full . $incremental . $linear . $written) ? "an exponent\n" : "no exponent\n";
// The page count is an integer too.
echo preg_match('~/Count 1\b(?!\.)~', $full) ? "/Count 1\n" : "/Count not an integer\n";
unlink($path);
--EXPECT--
0       0                         by every writer, reads back equal
-0      0                         by every writer, reads back equal
3       3                         by every writer, reads back equal
-12     -12                       by every writer, reads back equal
2^31    2147483648                by every writer, reads back equal
2^53    9007199254740992          by every writer, reads back equal
-2^53   -9007199254740992         by every writer, reads back equal
2^53+2  9007199254740994.0        by every writer, reads back equal
0.5     0.5                       by every writer, reads back equal
1e-7    0.0000001                 by every writer, reads back equal
1e20    100000000000000000000.0   by every writer, reads back equal
1/3     0.3333333333333333        by every writer, reads back equal
-2.75   -2.75                     by every writer, reads back equal
reopened: full equal, incremental equal, linearized equal
no exponent
/Count 1
