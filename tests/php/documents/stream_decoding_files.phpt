--TEST--
SDF streams of real files decode as qpdf decodes them; bad stream data in a file is an exception when read
--SKIPIF--
<?php if (trim((string)shell_exec('qpdf --version 2>/dev/null')) === '') echo "skip no qpdf command";
--FILE--
<?php
$dir = getenv('VLM_PHPT_DIR') . '/fixtures/';
function read_all($filter) {
    $reader = new_filterreader($filter);
    $out = '';
    while (($piece = filterreader_read($reader, 65536)) !== '') $out .= $piece;
    return $out;
}
// qpdf's decoding of an object, or null when qpdf fails; 3 is success with
// warnings.
function qpdf_decoded($path, $n) {
    $out = tempnam(sys_get_temp_dir(), 'vlm');
    $status = trim(shell_exec('qpdf --show-object=' . $n . ' --filtered-stream-data --decode-level=all '
        . escapeshellarg($path) . ' > ' . escapeshellarg($out) . ' 2>/dev/null; echo $?'));
    $data = file_get_contents($out);
    unlink($out);
    return $status === '0' || $status === '3' ? $data : null;
}
$files = array('examples__qtest__overlay-page__annotations-out.pdf', 'qpdf__qtest__qpdf__empty-decode-parms.pdf',
               'qpdf__qtest__qpdf__linearization-bounds-1.pdf', 'qpdf__qtest__qpdf__issue-120.pdf');
foreach ($files as $name) {
    $path = $dir . $name;
    $doc = new_sdfdoc($path);
    $same = 0;
    $refused = array();
    for ($n = 1; $n < sdfdoc_xrefsize($doc); $n++) {
        $o = sdfdoc_getobj($doc, $n);
        if (!obj_isstream($o)) continue;
        $theirs = qpdf_decoded($path, $n);
        try {
            $ours = read_all(obj_getdecodedstream($o));
        } catch (Exception $e) {
            // A filter this core does not decode (JBIG2Decode), or bad data.
            $refused[] = $e->getMessage();
            continue;
        }
        if ($ours === $theirs) $same++;
        else echo "$name $n: DIFFERENT\n";
    }
    printf("%s: %d streams decode as qpdf decodes them%s\n", $name, $same,
        $refused ? '; not decoded: ' . implode(', ', $refused) : '');
}

// Bad data stored in a file: the stream opens, reading it is an exception
// after the bytes decoded before the fault; a filter this core does not
// decode is an exception of the call.
$data = '';
for ($i = 0; $i < 20000; $i++) $data .= chr(($i * 7919) % 251);
$doc = new_sdfdoc();
$good = sdfdoc_createindirectstream($doc, $data, strlen($data), new_flateencode(new_filter()));
$flate = read_all(obj_getrawstream($good, false));
$cases = array(
    'Flate cut in half' => array('FlateDecode', substr($flate, 0, intval(strlen($flate) / 2))),
    'Flate without its last bytes' => array('FlateDecode', substr($flate, 0, -4)),
    'no Flate at all' => array('FlateDecode', str_repeat("\xfe\x01", 300)),
    'ASCII85 cut short' => array('ASCII85Decode', '87cURD]i,"Ebo80'),
    'a JPEG cut short' => array('DCTDecode', "\xff\xd8\xff"),
    'a filter not decoded' => array('JBIG2Decode', "\x97\x4a\x42\x32"),
);
$numbers = array();
foreach ($cases as $what => $case) {
    $s = sdfdoc_createindirectstream($doc, $case[1], strlen($case[1]));
    obj_putname($s, 'Filter', $case[0]);
    $numbers[$what] = obj_getobjnum($s);
}
$bytes = sdfdoc_save($doc, SDFDoc_e_compatibility, '');
$file = new_sdfdoc($bytes, strlen($bytes));
foreach ($numbers as $what => $n) {
    $got = '';
    try {
        $reader = new_filterreader(obj_getdecodedstream(sdfdoc_getobj($file, $n)));
        while (($piece = filterreader_read($reader, 1000)) !== '') $got .= $piece;
        echo "$what: read to the end\n";
    } catch (Exception $e) {
        printf("%s: %s (code %d)%s\n", $what, $e->getMessage(), $e->getCode(),
            $got === '' ? '' : ($got === substr($data, 0, strlen($got)) ? ', after good bytes' : ', after other bytes'));
    }
}
--EXPECT--
examples__qtest__overlay-page__annotations-out.pdf: 66 streams decode as qpdf decodes them
qpdf__qtest__qpdf__empty-decode-parms.pdf: 2 streams decode as qpdf decodes them
qpdf__qtest__qpdf__linearization-bounds-1.pdf: 31 streams decode as qpdf decodes them
qpdf__qtest__qpdf__issue-120.pdf: 1 streams decode as qpdf decodes them
Flate cut in half: QVX_FilterReaderRead: truncated Flate data: the input ends before the end of the compressed stream (code -3), after good bytes
Flate without its last bytes: QVX_FilterReaderRead: truncated Flate data: the input ends before the end of the compressed stream (code -3), after good bytes
no Flate at all: QVX_FilterReaderRead: corrupt Flate data: incorrect header check (code -3)
ASCII85 cut short: QVX_FilterReaderRead: truncated ASCII85 data: the input ends before the end marker "~>" (code -3), after other bytes
a JPEG cut short: QVX_FilterReaderRead: corrupt JPEG data: JPEG datastream contains no image (code -3)
a filter not decoded: QVX_ObjGetDecodedStream: the JBIG2Decode filter is not supported (no decoder this library may link is at hand) (code -3)
