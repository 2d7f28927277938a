--TEST--
PDF documents: trailer, catalog, page tree and form dictionary; indirect objects of every kind; strings and streams from bytes or a reader with counts checked, encoded through a filter chain it consumes
--INI--
velmora_host.test=1
--FILE--
<?php
function attempt($what, $call) {
    try { $r = $call(); echo "$what: ", is_resource($r) ? get_resource_type($r) : var_export($r, true), "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
$doc = new_pdfdoc();
$root = pdfdoc_getroot($doc);
printf("trailer /Root is the catalog: %s; /Type %s; pages: %s with /Count %d; form: %s\n",
    var_export(obj_getobjnum(obj_findobj(pdfdoc_gettrailer($doc), 'Root')) === obj_getobjnum($root), true),
    obj_getname(obj_findobj($root, 'Type')), obj_getname(obj_findobj(pdfdoc_getpages($doc), 'Type')),
    obj_getnumber(obj_findobj(pdfdoc_getpages($doc), 'Count')), var_export(pdfdoc_getacroform($doc), true));
obj_putdict($root, 'AcroForm');
echo 'a form dictionary once there: ', obj_gettype(pdfdoc_getacroform($doc)) === Obj_e_dict ? 'dictionary' : '?', "\n";

// Indirect objects; scalar arguments convert from any PHP kind.
$objs = array(
    'name from 12' => pdfdoc_createindirectname($doc, 12),
    'array' => pdfdoc_createindirectarray($doc),
    'bool from 0' => pdfdoc_createindirectbool($doc, 0),
    'dict' => pdfdoc_createindirectdict($doc),
    'null' => pdfdoc_createindirectnull($doc),
    'number from "2.5"' => pdfdoc_createindirectnumber($doc, "2.5"),
    'text string' => pdfdoc_createindirectstring($doc, "a\0b"),
    'byte string' => pdfdoc_createindirectstring($doc, "a\0b", 3),
    'stream' => pdfdoc_createindirectstream($doc, "xyz\0", 4),
    'empty stream' => pdfdoc_createindirectstream($doc, '', 0),
);
$numbers = array();
foreach ($objs as $what => $o) {
    $numbers[] = obj_getobjnum($o);
    $t = obj_gettype($o);
    if ($t === Obj_e_name) $v = obj_getname($o);
    elseif ($t === Obj_e_bool) $v = var_export(obj_getbool($o), true);
    elseif ($t === Obj_e_number) $v = obj_getnumber($o);
    elseif ($t === Obj_e_string) $v = bin2hex(obj_getbuffer($o));
    elseif ($t === Obj_e_stream) $v = obj_getrawstreamlength($o) . ' bytes';
    else $v = '';
    printf("%-18s type %d, indirect %s %s\n", $what, $t, var_export(obj_isindirect($o), true), $v);
}
echo 'new numbers each: ', count(array_unique($numbers)) === count($numbers) ? 'yes' : 'no', "\n";
attempt('name from null', function () use ($doc) { return pdfdoc_createindirectname($doc, null); });

// Counts beside strings must lie within them.
foreach (array(4, -1) as $count) {
    attempt("string count $count", function () use ($doc, $count) { return pdfdoc_createindirectstring($doc, "abc", $count); });
    attempt("stream count $count", function () use ($doc, $count) { return pdfdoc_createindirectstream($doc, "abc", $count); });
}

// Streams from a reader; a filter chain given is consumed by the core.
$path = sys_get_temp_dir() . '/vlm-objects-' . getmypid() . '.bin';
file_put_contents($path, "the data of a stream");
$file = new_mappedfile($path);
$reader = new_filterreader($file);
$s = pdfdoc_createindirectstream($doc, $reader);
printf("from a reader: %d bytes; the reader still usable: %s\n", obj_getrawstreamlength($s), var_export(filterreader_read($reader, 3), true));
$filters = velmora_test_handles('Filter');
function decoded($s) { return filterreader_read(new_filterreader(obj_getdecodedstream($s)), 100); }
function names($s) {
    $f = obj_findobj($s, 'Filter');
    if (obj_isname($f)) return obj_getname($f);
    $out = array();
    for ($i = 0; $i < obj_size($f); $i++) $out[] = obj_getname(obj_getat($f, $i));
    return implode(' ', $out);
}
$chain = new_flateencode(new_filter());
$s = pdfdoc_createindirectstream($doc, 'abcabcabc', 9, $chain);
printf("bytes through Flate: /Filter %s, %s; the chain's resource owns nothing: %s\n", names($s), decoded($s),
    var_export(filter_m_owner_get($chain), true));
$through = new_filterreader(new_mappedfile($path));
$s = pdfdoc_createindirectstream($doc, $through, new_ascii85encode(new_flateencode(new_filter())));
printf("a reader through Flate and ASCII85: /Filter %s, %s\n", names($s), decoded($s));
$chain = new_flateencode(new_mappedfile($path));
attempt('a chain holding a file', function () use ($doc, $chain) { return pdfdoc_createindirectstream($doc, 'abc', 3, $chain); });
unset($chain, $s, $through);
printf("core filters left %+d\n", velmora_test_handles('Filter')['live'] - $filters['live']);
unset($reader, $file);
unlink($path);

// Each result is a new owned resource; releasing it leaves the object.
$n = obj_getobjnum($objs['dict']);
unset($objs);
printf("object %d after its resource went: type %d\n", $n, obj_gettype(sdfdoc_getobj(pdfdoc_getsdfdoc($doc), $n)));
--EXPECT--
trailer /Root is the catalog: true; /Type Catalog; pages: Pages with /Count 0; form: NULL
a form dictionary once there: dictionary
name from 12       type 3, indirect true 12
array              type 6, indirect true 
bool from 0        type 1, indirect true false
dict               type 5, indirect true 
null               type 0, indirect true 
number from "2.5"  type 2, indirect true 2.5
text string        type 4, indirect true 61
byte string        type 4, indirect true 610062
stream             type 7, indirect true 4 bytes
empty stream       type 7, indirect true 0 bytes
new numbers each: yes
name from null: QVX_PDFDocCreateIndirectName: null name (-3)
string count 4: count 4 is outside the string's 3 bytes (-3)
stream count 4: count 4 is outside the string's 3 bytes (-3)
string count -1: count 4294967295 is outside the string's 3 bytes (-3)
stream count -1: count -1 is outside the string's 3 bytes (-3)
from a reader: 20 bytes; the reader still usable: ''
bytes through Flate: /Filter FlateDecode, abcabcabc; the chain's resource owns nothing: false
a reader through Flate and ASCII85: /Filter ASCII85Decode FlateDecode, the data of a stream
a chain holding a file: QVX_PDFDocCreateIndirectStream: the filter chain to encode through holds MappedFile, which is no encoder; give encoders only, with nothing attached to the last (-3)
core filters left +0
object 6 after its resource went: type 5
