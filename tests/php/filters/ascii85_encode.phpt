--TEST--
filters: ASCII85 encoding of a mapped file, its line length, a chain of two encoders
--FILE--
<?php
function mapped($data) {
    $path = tempnam(sys_get_temp_dir(), 'vlm');
    file_put_contents($path, $data);
    $GLOBALS['paths'][] = $path;
    return new_mappedfile($path);
}
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 1000)) !== '') $out .= $piece;
    return $out;
}
$paths = array();
echo read_all(new_ascii85encode(mapped('Man is distinguished'))), "\n";
echo read_all(new_ascii85encode(mapped(str_repeat("\0", 4) . "\0\0\0"))), "\n";
echo quoted(read_all(new_ascii85encode(mapped('')))), "\n";
function quoted($s) { return '"' . addcslashes($s, "\0..\37") . '"'; }

// 72 characters a line by default; another length as the second argument; 0: one line.
$text = str_repeat('Lines of encoded text. ', 40);
foreach (array(array(), array(80), array(0), array(10, 4096)) as $args) {
    $encoded = read_all(call_user_func_array('new_ascii85encode', array_merge(array(mapped($text)), $args)));
    $lengths = array_unique(array_map('strlen', array_slice(explode("\n", $encoded), 0, -1)));
    printf("%s: lines of %s, ends with %s\n", $args ? implode(', ', $args) : 'defaults',
        $lengths ? implode(',', $lengths) : 'one', substr($encoded, -2));
}

// Flate under ASCII85: a chain of two encoders; both names and decode names.
$chain = new_ascii85encode(new_flateencode(mapped(str_repeat('abc', 1000))));
printf("%s over %s; decoded by %s then %s\n", filter_getname($chain),
    filter_getname(filter_getattachedfilter($chain)), filter_getdecodename($chain),
    filter_getdecodename(filter_getattachedfilter($chain)));
$encoded = read_all($chain);
var_dump(strspn($encoded, "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuz\n~") === strlen($encoded));
foreach ($paths as $p) unlink($p);
--EXPECT--
9jqo^BlbD-BleB1DJ+*+F(f,q~>
z!!!!~>
"~>"
defaults: lines of 72, ends with ~>
80: lines of 80, ends with ~>
0: lines of one, ends with ~>
10, 4096: lines of 10, ends with ~>
ASCII85Encode over FlateEncode; decoded by ASCII85Decode then FlateDecode
bool(true)
