--TEST--
SDF documents: a document built by script saved to a file and to memory with each save flag reads back with the same objects under the same numbers
--FILE--
<?php
// One object as text: its kind and value, containers in full, indirect
// objects inside them by number.
function show($o, $top = true) {
    if (!$top && obj_isindirect($o)) return obj_getobjnum($o) . ' ' . obj_getgennum($o) . ' R';
    switch (obj_gettype($o)) {
        case Obj_e_null: return 'null';
        case Obj_e_bool: return obj_getbool($o) ? 'true' : 'false';
        case Obj_e_number: return (string)obj_getnumber($o);
        case Obj_e_name: return '/' . obj_getname($o);
        case Obj_e_string: return '(' . bin2hex(obj_getbuffer($o)) . ')';
        case Obj_e_array:
            $items = array();
            for ($i = 0; $i < obj_size($o); $i++) $items[] = show(obj_getat($o, $i), false);
            return '[' . implode(' ', $items) . ']';
        default:
            $items = array();
            for ($it = obj_getdictiterator($o); dictiterator_hasnext($it); dictiterator_next($it))
                $items[] = '/' . obj_getname(dictiterator_key($it)) . ' ' . show(dictiterator_value($it), false);
            $text = '<<' . implode(' ', $items) . '>>';
            if (obj_isstream($o)) $text .= ' stream ' . obj_getrawstreamlength($o);
            return $text;
    }
}
function table($doc) {
    $lines = array();
    for ($n = 1; $n < sdfdoc_xrefsize($doc); $n++) {
        $o = sdfdoc_getobj($doc, $n);
        if ($o === null || obj_isfree($o)) continue;
        $lines[] = $n . ': ' . show($o);
    }
    return implode("\n", $lines);
}

$doc = new_sdfdoc();
$trailer = sdfdoc_gettrailer($doc);
$catalog = sdfdoc_createindirectdict($doc);
obj_putname($catalog, 'Type', 'Catalog');
obj_put($trailer, 'Root', $catalog);
$pages = sdfdoc_createindirectdict($doc);
obj_putname($pages, 'Type', 'Pages');
obj_putnumber($pages, 'Count', 1);
obj_put($catalog, 'Pages', $pages);
$page = sdfdoc_createindirectdict($doc);
obj_putname($page, 'Type', 'Page');
obj_put($page, 'Parent', $pages);
obj_putrect($page, 'MediaBox', 0, 0, 200, 100);
obj_pushback(obj_putarray($pages, 'Kids'), $page);
// Every kind, nested containers, indirect scalars.
$info = sdfdoc_createindirectdict($doc);
obj_put($trailer, 'Info', $info);
obj_putstring($info, 'Title', "Round (trip) \\ test");
obj_putbool($info, 'Flag', false);
obj_putnumber($info, 'Real', -2.5);
obj_putname($info, 'Name', 'With Space');
$nested = obj_putarray($info, 'Nested');
$inner = obj_pushbackdict($nested);
obj_pushbackarray(obj_putarray($inner, 'Deeper'));
obj_pushbacknull($nested);
obj_pushbackstring($nested, "\x00\x01\xfe\xff", 4);
obj_put($info, 'Name2', sdfdoc_createindirectname($doc, 'Indirect'));
obj_put($info, 'Num', sdfdoc_createindirectnumber($doc, 7));
obj_put($info, 'Bool', sdfdoc_createindirectbool($doc, true));
obj_put($info, 'Str', sdfdoc_createindirectstring($doc, "bin\x00ary", 7));
obj_put($info, 'Text', sdfdoc_createindirectstring($doc, "caf\xc3\xa9"));
obj_put($info, 'Arr', sdfdoc_createindirectarray($doc));
$binary = '';
for ($i = 0; $i < 256; $i++) $binary .= chr($i);
$stream = sdfdoc_createindirectstream($doc, $binary . "endstream\n" . $binary, 522);
obj_putname($stream, 'Kind', 'Binary');
obj_put($info, 'Data', $stream);
obj_put($page, 'Contents', $stream);
$expected = table($doc);
echo $expected, "\n";

$path = sys_get_temp_dir() . '/vlm-roundtrip-' . getmypid() . '.pdf';
$flags = array(0, SDFDoc_e_compatibility, SDFDoc_e_hex_strings, SDFDoc_e_omit_xref, SDFDoc_e_remove_unused,
               SDFDoc_e_hex_strings | SDFDoc_e_compatibility);
foreach ($flags as $f) {
    sdfdoc_save($doc, $path, $f, '%PDF-1.7');
    $from_file = new_sdfdoc($path);
    $bytes = sdfdoc_save($doc, $f, '%PDF-1.6');
    $from_memory = new_sdfdoc($bytes, strlen($bytes));
    printf("flags %d: file %s, memory %s, header %s, stream bytes %s\n", $f,
        table($from_file) === $expected ? 'same' : 'DIFFERENT', table($from_memory) === $expected ? 'same' : 'DIFFERENT',
        sdfdoc_getheader($from_memory), strpos($bytes, $binary . "endstream\n" . $binary) !== false ? 'kept' : 'LOST');
}
// Linearized: the objects are renumbered, so only the values are compared.
$linear = sdfdoc_save($doc, SDFDoc_e_linearized, '%PDF-1.7');
$l = new_sdfdoc($linear, strlen($linear));
var_dump(sdfdoc_islinearized($l), sdfdoc_isfullsaverequired($doc),
    obj_getbuffer(obj_findobj(obj_findobj(sdfdoc_gettrailer($l), 'Info'), 'Title')));
try { sdfdoc_save($doc, SDFDoc_e_incremental, ''); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
unlink($path);
echo "done\n";
--EXPECT--
1: <</Pages 2 0 R /Type /Catalog>>
2: <</Count 1 /Kids [3 0 R] /Type /Pages>>
3: <</Contents 11 0 R /MediaBox [0 0 200 100] /Parent 2 0 R /Type /Page>>
4: <</Arr 10 0 R /Bool 7 0 R /Data 11 0 R /Flag false /Name /With Space /Name2 5 0 R /Nested [<</Deeper [[]]>> null (0001feff)] /Num 6 0 R /Real -2.5 /Str 8 0 R /Text 9 0 R /Title (526f756e6420287472697029205c2074657374)>>
5: /Indirect
6: 7
7: true
8: (62696e00617279)
9: (feff00630061006600e9)
10: []
11: <</Kind /Binary /Length 522>> stream 522
flags 0: file same, memory same, header %PDF-1.6, stream bytes kept
flags 32: file same, memory same, header %PDF-1.6, stream bytes kept
flags 4: file same, memory same, header %PDF-1.6, stream bytes kept
flags 8: file same, memory same, header %PDF-1.6, stream bytes kept
flags 2: file same, memory same, header %PDF-1.6, stream bytes kept
flags 36: file same, memory same, header %PDF-1.6, stream bytes kept
bool(true)
bool(true)
string(19) "Round (trip) \ test"
QVX_SDFDocSaveMemory: the document needs a full save first (its file was repaired, saved linearized or saved without cross-reference section)
done
