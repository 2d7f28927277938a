--TEST--
numbers set through obj_putnumber and saved read in qpdf (--show-object and its JSON) as integers when whole, and as decimals equal to the value otherwise
--SKIPIF--
<?php if (!trim(shell_exec('command -v qpdf'))) echo 'skip the qpdf command is not installed (scripts/setup installs it)';
--FILE--
<?php
$values = array(0, -0.0, 3, -12, 2147483648, 9007199254740992, 0.5, 1e-7, 1e20, 1 / 3);
$labels = array('0', '-0', '3', '-12', '2^31', '2^53', '0.5', '1e-7', '1e20', '1/3');

$doc = new_sdfdoc();
$catalog = sdfdoc_createindirectdict($doc);
obj_put(sdfdoc_gettrailer($doc), 'Root', $catalog);
$numbers = sdfdoc_createindirectdict($doc);
obj_put($catalog, 'Numbers', $numbers);
foreach ($values as $i => $v) obj_putnumber($numbers, "V$i", $v);
$number = obj_getobjnum($numbers);

function qpdf($args) {
    exec('qpdf ' . $args . ' 2>&1', $out, $status);
    return array($status, implode("\n", $out));
}
// The tokens under /V0, /V1, ... in qpdf's output.
function tokens($text) {
    preg_match_all('~"?/V(\d+)"?:? ([-0-9.eE+]+)~', $text, $m, PREG_SET_ORDER);
    $found = array();
    foreach ($m as $hit) $found[(int)$hit[1]] = $hit[2];
    return $found;
}

$path = sys_get_temp_dir() . '/vlm-numbers-qpdf-' . getmypid() . '.pdf';
// A cross-reference table (the objects in the file), and object streams.
foreach (array('%PDF-1.4', '%PDF-1.7') as $header) {
    sdfdoc_save($doc, $path, 0, $header);
    echo "-- saved as $header\n";
    list($status, $shown) = qpdf("--show-object=$number " . escapeshellarg($path));
    list($json_status, $json) = qpdf("--json=2 --json-key=qpdf --json-object=$number " . escapeshellarg($path));
    printf("qpdf status %d %d\n", $status, $json_status);
    $from_show = tokens($shown);
    $from_json = tokens($json);
    foreach ($values as $i => $v) {
        $a = isset($from_show[$i]) ? $from_show[$i] : '(missing)';
        $b = isset($from_json[$i]) ? $from_json[$i] : '(missing)';
        $kind = strpos($a, '.') === false ? 'integer' : 'real';
        printf("%-5s %-24s %s, JSON %s, %s\n", $labels[$i], $a, $kind, $a === $b ? 'the same' : "DIFFERENT ($b)",
            (float)$a === (float)$v ? 'equal to the value' : 'NOT equal to the value');
    }
}
unlink($path);
--EXPECT--
-- saved as %PDF-1.4
qpdf status 0 0
0     0                        integer, JSON the same, equal to the value
-0    0                        integer, JSON the same, equal to the value
3     3                        integer, JSON the same, equal to the value
-12   -12                      integer, JSON the same, equal to the value
2^31  2147483648               integer, JSON the same, equal to the value
2^53  9007199254740992         integer, JSON the same, equal to the value
0.5   0.5                      real, JSON the same, equal to the value
1e-7  0.0000001                real, JSON the same, equal to the value
1e20  100000000000000000000.0  real, JSON the same, equal to the value
1/3   0.3333333333333333       real, JSON the same, equal to the value
-- saved as %PDF-1.7
qpdf status 0 0
0     0                        integer, JSON the same, equal to the value
-0    0                        integer, JSON the same, equal to the value
3     3                        integer, JSON the same, equal to the value
-12   -12                      integer, JSON the same, equal to the value
2^31  2147483648               integer, JSON the same, equal to the value
2^53  9007199254740992         integer, JSON the same, equal to the value
0.5   0.5                      real, JSON the same, equal to the value
1e-7  0.0000001                real, JSON the same, equal to the value
1e20  100000000000000000000.0  real, JSON the same, equal to the value
1/3   0.3333333333333333       real, JSON the same, equal to the value
