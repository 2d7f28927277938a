--TEST--
SDF documents saved into filters with each save flag open again from filters with the same objects; the filters' hand-over states
--INI--
velmora_host.test=1
--FILE--
<?php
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
            for ($it = obj_getdictiterator($o); dictiterator_hasnext($it); dictiterator_next($it)) {
                // A stream's stored length is zlib's to choose; its data is shown decoded.
                if (obj_isstream($o) && obj_getname(dictiterator_key($it)) === 'Length') continue;
                $items[] = '/' . obj_getname(dictiterator_key($it)) . ' ' . show(dictiterator_value($it), false);
            }
            $text = '<<' . implode(' ', $items) . '>>';
            if (obj_isstream($o)) $text .= ' stream ' . md5(read_all(obj_getdecodedstream($o)));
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
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
function attempt($what, $call) {
    try {
        $call();
        echo "$what: done\n";
    } catch (Exception $e) {
        printf("%s: %s (code %d)\n", $what, $e->getMessage(), $e->getCode());
    }
}
function flag($f) { return var_export(filter_m_owner_get($f), true); }
$base = velmora_test_handles('Filter');
function live() { global $base; $now = velmora_test_handles('Filter'); return $now['live'] - $base['live']; }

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
$info = sdfdoc_createindirectdict($doc);
obj_put($trailer, 'Info', $info);
obj_putstring($info, 'Title', "Into (a) filter");
obj_pushbackstring(obj_putarray($info, 'Bytes'), "\x00\xff\x7f", 3);
obj_putnumber($info, 'Real', 0.25);
obj_put($info, 'Unused', sdfdoc_createindirectstring($doc, 'kept unless dropped'));
$every = '';
for ($i = 0; $i < 256; $i++) $every .= chr($i);
$data = str_repeat($every, 64);
obj_put($info, 'Data', sdfdoc_createindirectstream($doc, $data, strlen($data), new_flateencode(new_filter())));
$unreachable = obj_getobjnum(sdfdoc_createindirectnumber($doc, 42));
$expected = table($doc);
echo $expected, "\n";

// Into a memory sink through a view (the sink's own resource keeps it), and
// back from an input filter over what it holds.
$path = sys_get_temp_dir() . '/vlm-filter-roundtrip-' . getmypid() . '.pdf';
$flags = array(0, SDFDoc_e_compatibility, SDFDoc_e_hex_strings, SDFDoc_e_omit_xref,
               SDFDoc_e_hex_strings | SDFDoc_e_compatibility);
foreach ($flags as $f) {
    $sink = new_filter(velmora_test_sink(), true);
    sdfdoc_save($doc, new_filter(filter_m_impl_get($sink), false), $f, '%PDF-1.6');
    $from_memory = new_sdfdoc(filter_createinputiterator($sink));
    // Into a file sink the save owns: releasing it ends the file.
    sdfdoc_save($doc, new_filter(velmora_test_sink($path), true), $f, '%PDF-1.5');
    $from_file = new_sdfdoc(new_mappedfile($path));
    printf("flags %d: memory sink %s, file sink %s, headers %s %s\n", $f,
        table($from_memory) === $expected ? 'same' : 'DIFFERENT', table($from_file) === $expected ? 'same' : 'DIFFERENT',
        sdfdoc_getheader($from_memory), sdfdoc_getheader($from_file));
    // The document keeps the file mapped until its end: no file sink may empty it before.
    unset($from_file);
}
// An incremental save appends to what the document saved last.
$first = new_filter(velmora_test_sink(), true);
sdfdoc_save($doc, new_filter(filter_m_impl_get($first), false), 0, '');
obj_putname($info, 'Changed', 'Yes');
$second = new_filter(velmora_test_sink(), true);
sdfdoc_save($doc, new_filter(filter_m_impl_get($second), false), SDFDoc_e_incremental, '');
$a = read_all(filter_createinputiterator($first));
$b = read_all(filter_createinputiterator($second));
$updated = new_sdfdoc(filter_createinputiterator($second));
printf("incremental: the first save a prefix %s, the change read back %s\n",
    strlen($b) > strlen($a) && substr($b, 0, strlen($a)) === $a ? 'yes' : 'NO',
    obj_getname(obj_findobj(obj_findobj(sdfdoc_gettrailer($updated), 'Info'), 'Changed')));
// Unused objects dropped; linearized.
$sink = new_filter(velmora_test_sink(), true);
sdfdoc_save($doc, new_filter(filter_m_impl_get($sink), false), SDFDoc_e_remove_unused, '');
$dropped = new_sdfdoc(filter_createinputiterator($sink));
printf("remove unused: object %d %s\n", $unreachable, obj_isfree(sdfdoc_getobj($dropped, $unreachable)) ? 'dropped' : 'KEPT');
$sink = new_filter(velmora_test_sink(), true);
sdfdoc_save($doc, new_filter(filter_m_impl_get($sink), false), SDFDoc_e_linearized, '');
$linear = new_sdfdoc(filter_createinputiterator($sink));
printf("linearized: %s, title %s\n", var_export(sdfdoc_islinearized($linear), true),
    obj_getbuffer(obj_findobj(obj_findobj(sdfdoc_gettrailer($linear), 'Info'), 'Title')));
unset($from_memory, $from_file, $updated, $dropped, $linear, $first, $second, $sink);
printf("filters left: %d\n", live());

// A save into a filter the script owns releases it when the call ends,
// whatever its outcome: the resource is a view of a released filter, whose
// use is an exception.
$sink = new_filter(velmora_test_sink(), true);
sdfdoc_save($doc, $sink, 0, '');
printf("saved into an owned sink: owner %s, %d filters live\n", flag($sink), live());
attempt('using it', function () use ($sink) { filter_createinputiterator($sink); });
$input = new_mappedfile($path);
attempt('saving into an input filter', function () use ($doc, $input) { sdfdoc_save($doc, $input, 0, ''); });
printf("owner %s, %d filters live\n", flag($input), live());
attempt('using it', function () use ($input) { filter_getname($input); });
$sink = new_filter(velmora_test_sink(), true);
attempt('an incremental save refused', function () use ($doc, $sink) { sdfdoc_save($doc, $sink, SDFDoc_e_incremental | SDFDoc_e_linearized, ''); });
printf("owner %s, %d filters live\n", flag($sink), live());
unset($sink, $input);

// Opening from a filter consumes it: the document keeps it to its end.
$file = new_mappedfile($path);
$from = new_sdfdoc($file);
printf("opened: owner %s, the view reads %s, %d filters live\n", flag($file), filter_getname($file), live());
unset($file);
printf("the filter's resource freed: %d filters live, the document %s\n", live(),
    table($from) === $expected ? 'reads the same' : 'DIFFERS');
unset($from);
printf("the document freed: %d filters live\n", live());
$file = new_mappedfile($path);
$from = new_sdfdoc($file);
sdfdoc_close($from);
attempt('the view after the close', function () use ($file) { filter_getname($file); });
// A failure releases the filter; no resource is made.
$garbage = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($garbage, 'not a PDF file at all');
$bad = new_mappedfile($garbage);
attempt('opening what is no PDF', function () use ($bad) { var_dump(new_sdfdoc($bad)); });
printf("owner %s, %d filters live\n", flag($bad), live());
$bare = new_flateencode(new_filter());
attempt('opening from an encoder with nothing attached', function () use ($bare) { new_sdfdoc($bare); });
attempt('opening from a view', function () {
    $owner = new_ascii85encode(new_mappedfile($GLOBALS['path']));
    new_sdfdoc(filter_getattachedfilter($owner));
});
unset($bad, $bare, $e);
printf("filters left: %d\n", live());

// Objects written into a filter writer, as PDF syntax.
$sink = new_filter(velmora_test_sink(), true);
$writer = new_filterwriter($sink);
$small = sdfdoc_createindirectdict($doc);
obj_putstring($small, 'S', 'a(b)\\');
obj_putnumber($small, 'N', -1.5);
obj_putname($small, 'K', 'x y');
obj_put($small, 'Ref', $info);
obj_pushbacknumber(obj_putarray($small, 'A'), 3);
$stream = sdfdoc_createindirectstream($doc, "q\x00Q", 3);
foreach (array($small, obj_findobj($small, 'A'), $stream, sdfdoc_createindirectnull($doc)) as $o) {
    obj_write($o, $writer);
    filterwriter_writestring($writer, '|');
}
echo str_replace("\x00", '\0', read_all(filter_createinputiterator($sink))), "\n";
printf("written: %d bytes\n", filterwriter_count($writer));
filter_destroy($sink);
attempt('writing into a released filter', function () use ($small, $writer) { obj_write($small, $writer); });
unlink($path);
unlink($garbage);
--EXPECT--
1: <</Pages 2 0 R /Type /Catalog>>
2: <</Count 1 /Kids [3 0 R] /Type /Pages>>
3: <</MediaBox [0 0 200 100] /Parent 2 0 R /Type /Page>>
4: <</Bytes [(00ff7f)] /Data 6 0 R /Real 0.25 /Title (496e746f202861292066696c746572) /Unused 5 0 R>>
5: (6b65707420756e6c6573732064726f70706564)
6: <</Filter /FlateDecode>> stream 3df67097cee5e4cea36e0f941c134ffc
7: 42
flags 0: memory sink same, file sink same, headers %PDF-1.6 %PDF-1.5
flags 32: memory sink same, file sink same, headers %PDF-1.6 %PDF-1.5
flags 4: memory sink same, file sink same, headers %PDF-1.6 %PDF-1.5
flags 8: memory sink same, file sink same, headers %PDF-1.6 %PDF-1.5
flags 36: memory sink same, file sink same, headers %PDF-1.6 %PDF-1.5
incremental: the first save a prefix yes, the change read back Yes
remove unused: object 7 dropped
linearized: true, title Into (a) filter
filters left: 0
saved into an owned sink: owner false, 0 filters live
using it: QVX_FilterCreateInputIterator: invalid filter handle (the filter is gone) (code -3)
saving into an input filter: QVX_SDFDocSaveStream: MappedFile is an input filter: a document is saved into an output filter (code -3)
owner false, 0 filters live
using it: QVX_FilterGetName: invalid filter handle (the filter is gone) (code -3)
an incremental save refused: QVX_SDFDocSaveStream: a linearized save is always a full save; it cannot be incremental (code -3)
owner false, 0 filters live
opened: owner false, the view reads MappedFile, 1 filters live
the filter's resource freed: 1 filters live, the document reads the same
the document freed: 0 filters live
the view after the close: QVX_FilterGetName: invalid filter handle (the filter is gone) (code -3)
opening what is no PDF: QVX_SDFDocCreateFromFilter: the file cannot be read as a PDF file: unable to find trailer dictionary while recovering damaged file (code -3)
owner false, 0 filters live
opening from an encoder with nothing attached: QVX_SDFDocCreateFromFilter: FlateEncode has no attached filter (code -3)
opening from a view: QVX_SDFDocCreateFromFilter: the MappedFile filter belongs to another filter or to the library, not to the caller (code -3)
filters left: 0
<</A [3]/K /x#20y/N -1.5/Ref 4 0 R/S (a\(b\)\\)>>|[3]|<</Length 3>>
stream
q\0Q
endstream|null|
written: 94 bytes
writing into a released filter: QVX_ObjWrite: the attached filter is gone (code -3)
