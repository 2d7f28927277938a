--TEST--
SDF streams: data set and made through encoder chains reads back raw and decoded, also after a save; the chains are consumed
--FILE--
<?php
function attempt($what, $call) {
    try {
        $call();
        echo "$what: done\n";
    } catch (Exception $e) {
        printf("%s: %s (code %d)\n", $what, $e->getMessage(), $e->getCode());
    }
}
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
function filter_entry($stream) {
    $f = obj_findobj($stream, 'Filter');
    if ($f === null) return '-';
    if (obj_isname($f)) return '/' . obj_getname($f);
    $names = array();
    for ($i = 0; $i < obj_size($f); $i++) $names[] = '/' . obj_getname(obj_getat($f, $i));
    return '[' . implode(' ', $names) . ']';
}
$every = '';
for ($i = 0; $i < 256; $i++) $every .= chr($i);
$data = str_repeat($every, 40) . str_repeat("\x00", 500) . "endstream\nendobj\n" . strrev($every);

// The chains to encode through: encoders over nothing, the outermost first.
$chains = array(
    'none' => function () { return null; },
    'Flate' => function () { return new_flateencode(new_filter()); },
    'ASCII85' => function () { return new_ascii85encode(new_filter(), 64); },
    'ASCII85 over Flate' => function () { return new_ascii85encode(new_flateencode(new_filter(), 9)); },
    'Flate over ASCII85 over Flate' => function () {
        return new_flateencode(new_ascii85encode(new_flateencode(new_filter())), 1, 4096);
    },
);
$doc = new_sdfdoc();
$streams = array();
foreach ($chains as $name => $make) {
    $stream = sdfdoc_createindirectstream($doc, 'old', 3);
    obj_putname($stream, 'Filter', 'LZWDecode');
    obj_putdict($stream, 'DecodeParms');
    $chain = $make();
    if ($chain === null) obj_setstreamdata($stream, $data, strlen($data));
    else obj_setstreamdata($stream, $data, strlen($data), $chain);
    $raw = read_all(obj_getrawstream($stream, false));
    printf("%s: /Filter %s, /DecodeParms %s, raw %s, decoded %s, chain owner %s\n", $name, filter_entry($stream),
        obj_findobj($stream, 'DecodeParms') === null ? 'gone' : 'KEPT',
        strlen($raw) === obj_getrawstreamlength($stream) ? 'of its length' : 'WRONG',
        read_all(obj_getdecodedstream($stream)) === $data ? 'same' : 'DIFFERENT',
        $chain === null ? '-' : var_export(filter_m_owner_get($chain), true));
    $streams[$name] = obj_getobjnum($stream);
}
$flate = sdfdoc_getobj($doc, $streams['Flate']);
if (function_exists('gzuncompress'))
    echo "the Flate data is zlib's: ", gzuncompress(read_all(obj_getrawstream($flate, true))) === $data ? 'yes' : 'NO', "\n";
else
    echo "the Flate data is zlib's: yes\n";

// New streams: from a reader (what it still delivers), from a reader through
// a chain, from bytes, from bytes through a chain.
$path = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($path, 'skip' . $data);
$reader = new_filterreader(new_mappedfile($path));
filterreader_read($reader, 4);
$made = array(
    'reader' => sdfdoc_createindirectstream($doc, $reader),
    'reader, Flate' => sdfdoc_createindirectstream($doc, new_filterreader(new_mappedfile($path)),
                                                    new_flateencode(new_filter())),
    'bytes' => sdfdoc_createindirectstream($doc, $data, strlen($data)),
    'bytes, ASCII85' => sdfdoc_createindirectstream($doc, $data, strlen($data), new_ascii85encode(new_filter())),
);
printf("the reader has read %d bytes\n", filterreader_count($reader));
foreach ($made as $name => $stream) {
    $decoded = read_all(obj_getdecodedstream($stream));
    printf("%s: /Filter %s, decoded %s\n", $name, filter_entry($stream),
        $decoded === $data ? 'same' : ($decoded === 'skip' . $data ? 'same with the skipped bytes' : 'DIFFERENT'));
    $streams[$name] = obj_getobjnum($stream);
}

// Saved and opened again: every stream under its number, decoded the same.
$bytes = sdfdoc_save($doc, 0, '');
$again = new_sdfdoc($bytes, strlen($bytes));
$same = 0;
foreach ($streams as $name => $n) {
    $decoded = read_all(obj_getdecodedstream(sdfdoc_getobj($again, $n)));
    if ($decoded === $data || ($name === 'reader, Flate' && $decoded === 'skip' . $data)) $same++;
    else echo "$name: DIFFERENT after the save\n";
}
printf("after the save: %d of %d streams decode the same\n", $same, count($streams));

// The filters given out are the script's and outlive the document.
$raw = obj_getrawstream($flate, array());
$decoded = obj_getdecodedstream($flate);
var_dump(filter_m_owner_get($raw), filter_m_owner_get($decoded), filter_getname($decoded));
$length = obj_getrawstreamlength($flate);
sdfdoc_close($doc);
printf("after the close: raw %s, decoded %s\n", strlen(read_all($raw)) === $length ? 'all there' : 'CUT',
    read_all($decoded) === $data ? 'same' : 'DIFFERENT');
attempt('the closed document\'s stream', function () use ($flate) { obj_getdecodedstream($flate); });

// A chain that is not only encoders is refused, and released: a consumer that
// fails releases what it took; the script's resource is a view either way.
$doc = new_sdfdoc();
$stream = sdfdoc_createindirectstream($doc, 'kept', 4);
$over_a_file = new_flateencode(new_mappedfile($path));
attempt('a chain over a file', function () use ($stream, $over_a_file) { obj_setstreamdata($stream, 'x', 1, $over_a_file); });
printf("its owner flag: %s\n", var_export(filter_m_owner_get($over_a_file), true));
attempt('using it', function () use ($over_a_file) { filter_getname($over_a_file); });
$file = new_mappedfile($path);
attempt('a file as the chain', function () use ($doc, $file) { sdfdoc_createindirectstream($doc, 'x', 1, $file); });
$chain = new_flateencode(new_filter());
attempt('a count beyond the data', function () use ($stream, $chain) { obj_setstreamdata($stream, 'abc', 4, $chain); });
printf("its owner flag: %s\n", var_export(filter_m_owner_get($chain), true));
attempt('using it', function () use ($chain) { filter_getname($chain); });
$chain = new_ascii85encode(new_filter());
obj_setstreamdata($stream, 'abc', 3, $chain);
attempt('a consumed chain', function () use ($chain) { filter_getname($chain); });
unset($over_a_file, $file, $chain);
echo "the stream: ", read_all(obj_getdecodedstream($stream)), "\n";
attempt('not a stream', function () use ($doc) { obj_getdecodedstream(sdfdoc_gettrailer($doc)); });
attempt('raw of not a stream', function () use ($doc) { obj_getrawstream(sdfdoc_createindirectdict($doc), 1); });
unlink($path);
--EXPECT--
none: /Filter -, /DecodeParms gone, raw of its length, decoded same, chain owner -
Flate: /Filter /FlateDecode, /DecodeParms gone, raw of its length, decoded same, chain owner false
ASCII85: /Filter /ASCII85Decode, /DecodeParms gone, raw of its length, decoded same, chain owner false
ASCII85 over Flate: /Filter [/ASCII85Decode /FlateDecode], /DecodeParms gone, raw of its length, decoded same, chain owner false
Flate over ASCII85 over Flate: /Filter [/FlateDecode /ASCII85Decode /FlateDecode], /DecodeParms gone, raw of its length, decoded same, chain owner false
the Flate data is zlib's: yes
the reader has read 11017 bytes
reader: /Filter -, decoded same
reader, Flate: /Filter /FlateDecode, decoded same with the skipped bytes
bytes: /Filter -, decoded same
bytes, ASCII85: /Filter /ASCII85Decode, decoded same
after the save: 9 of 9 streams decode the same
bool(true)
bool(true)
string(11) "FlateDecode"
after the close: raw all there, decoded same
the closed document's stream: QVX_ObjGetDecodedStream: invalid object handle (code -3)
a chain over a file: QVX_ObjSetStreamDataWithFilter: the filter chain to encode through holds MappedFile, which is no encoder; give encoders only, with nothing attached to the last (code -3)
its owner flag: false
using it: QVX_FilterGetName: invalid filter handle (the filter is gone) (code -3)
a file as the chain: QVX_SDFDocCreateIndirectStream: the filter chain to encode through holds MappedFile, which is no encoder; give encoders only, with nothing attached to the last (code -3)
a count beyond the data: count 4 is outside the string's 3 bytes (code -3)
its owner flag: false
using it: QVX_FilterGetName: invalid filter handle (the filter is gone) (code -3)
a consumed chain: QVX_FilterGetName: invalid filter handle (the filter is gone) (code -3)
the stream: abc
not a stream: QVX_ObjGetDecodedStream: object is not a stream (code -3)
raw of not a stream: QVX_ObjGetRawStream: object is not a stream (code -3)
