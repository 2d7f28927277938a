<?php
// Flate-encoding 64 MB through the module (a mapped file under a FlateEncode
// read by a FilterReader, 1 MiB a call) as a ratio to PHP's own gzcompress
// of the same bytes at the same zlib level; and decoding the compressed
// bytes as the data of a stream object (obj_getdecodedstream read by a
// FilterReader, 1 MiB a call) as a ratio to PHP's gzuncompress of the same
// bytes; all measured in this run.
//
//   php -n -d memory_limit=1G -d extension=build/platform/php-host/velmora_host.so bench/flate_encode.php [megabytes [rounds]]
ini_set('memory_limit', '1G');  // the data and two encoded copies
$megabytes = isset($argv[1]) ? max(1, (int)$argv[1]) : 64;
$rounds = isset($argv[2]) ? max(1, (int)$argv[2]) : 5;
if (!function_exists('gzcompress')) {
    fwrite(STDERR, "flate_encode: this php has no zlib extension to compare with\n");
    exit(1);
}

// A megabyte of text, numbers, runs and noise, repeated: compressible and
// not, as page content and images are.
mt_srand(11);
$block = '';
while (strlen($block) < (1 << 20)) {
    switch (mt_rand(0, 3)) {
        case 0: $block .= str_repeat("BT /F1 12 Tf 72 712 Td (A line of page text) Tj ET\n", mt_rand(1, 40)); break;
        case 1: $block .= sprintf("%.3f %.3f %.3f %.3f re f\n", mt_rand() / 7, mt_rand() / 11, mt_rand() / 13, mt_rand() / 17); break;
        case 2: $block .= str_repeat(chr(mt_rand(0, 255)), mt_rand(1, 500)); break;
        default: for ($i = 0; $i < 256; $i++) $block .= chr(mt_rand(0, 255));
    }
}
$data = str_repeat(substr($block, 0, 1 << 20), $megabytes);
$path = tempnam(sys_get_temp_dir(), 'vlm-bench');
file_put_contents($path, $data);

// The two are measured in turns, round after round, and the best round of
// each counts, so that the load of a busy machine falls on both alike.
$encode_gz = function () use ($data) { return gzcompress($data, -1); };
$encode_module = function () use ($path) {
    $reader = new_filterreader(new_flateencode(new_mappedfile($path), -1));
    $pieces = array();
    while (($piece = filterreader_read($reader, 1 << 20)) !== '') $pieces[] = $piece;
    return implode('', $pieces);
};
$reference = $module = INF;
for ($r = 0; $r < $rounds; $r++) {
    foreach (array('reference' => $encode_gz, 'module' => $encode_module) as $which => $run) {
        $t = microtime(true);
        $out = $run();
        $t = microtime(true) - $t;
        if ($which === 'reference') {
            $expected = $out;
            $reference = min($reference, $t);
        } else {
            $encoded = $out;
            $module = min($module, $t);
        }
        unset($out);
    }
}
unlink($path);

if (gzuncompress($encoded) !== $data) {
    fwrite(STDERR, "flate_encode: the module's output does not decode to the data\n");
    exit(1);
}

// Decoding: the module's compressed bytes as the stored data of a stream
// object with /Filter /FlateDecode, against gzuncompress of the same bytes.
$doc = new_sdfdoc();
$stream = sdfdoc_createindirectstream($doc, $encoded, strlen($encoded));
obj_putname($stream, 'Filter', 'FlateDecode');
$decode_gz = function () use ($encoded) { return gzuncompress($encoded); };
$decode_module = function () use ($stream) {
    $reader = new_filterreader(obj_getdecodedstream($stream));
    $pieces = array();
    while (($piece = filterreader_read($reader, 1 << 20)) !== '') $pieces[] = $piece;
    return implode('', $pieces);
};
$unpack_reference = $unpack_module = INF;
for ($r = 0; $r < $rounds; $r++) {
    foreach (array('reference' => $decode_gz, 'module' => $decode_module) as $which => $run) {
        $t = microtime(true);
        $out = $run();
        $t = microtime(true) - $t;
        if ($out !== $data) {
            fwrite(STDERR, "flate_encode: $which decoding does not give the data back\n");
            exit(1);
        }
        if ($which === 'reference') $unpack_reference = min($unpack_reference, $t);
        else $unpack_module = min($unpack_module, $t);
        unset($out);
    }
}

printf("data: %d MB, compressed to %.1f MB (gzcompress: %.1f MB)\n", $megabytes, strlen($encoded) / 1048576,
    strlen($expected) / 1048576);
printf("gzcompress:                    %.0f ms\n", $reference * 1000);
printf("FlateEncode via FilterReader:  %.0f ms\n", $module * 1000);
printf("ratio module / gzcompress: %.2f\n", $module / $reference);
printf("gzuncompress:                  %.0f ms\n", $unpack_reference * 1000);
printf("decoded stream object:         %.0f ms\n", $unpack_module * 1000);
printf("ratio module / gzuncompress: %.2f\n", $unpack_module / $unpack_reference);
