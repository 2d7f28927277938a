--TEST--
Ink erasing along a segment (a path cut in two in place, a path removed, a miss, zero width, both points the same) and URL normalisation (case, "www.", white space, characters beyond ASCII, dot segments, a zero byte, texts that are no URI)
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
$doc = new_pdfdoc();
$s = pdfdoc_getsdfdoc($doc);
function paths($ink) {
    $out = array();
    for ($p = 0; $p < ink_getpathcount($ink); ++$p) {
        $points = array();
        for ($i = 0; $i < ink_getpointcount($ink, $p); ++$i) {
            $q = ink_getpoint($ink, $p, $i);
            $points[] = qvx_point_x_get($q) . ',' . qvx_point_y_get($q);
        }
        $out[] = '[' . implode(' ', $points) . ']';
    }
    return implode(' ', $out);
}
// Two paths: five points along y = 0, three along y = 10.
$erase = array(
    'a cut in the middle' => array(2, -1, 2, 1, 1.0),
    'the second path removed' => array(-1, 10, 10, 10, 1.0),
    'a miss' => array(0, 5, 4, 5, 2.0),
    'zero width on a point' => array(3, -1, 3, 1, 0.0),
    'p1 = p2 on a point' => array(4, 0, 4, 0, 0.5),
    'p1 = p2 beside every point' => array(2, 3, 2, 3, 0.5),
    'the first two points' => array(0, 0, 1, 0, 0.2),
);
foreach ($erase as $what => $e) {
    $ink = ink_create($s, R(0, 0, 20, 20));
    foreach (array(0, 1, 2, 3, 4) as $i) ink_setpoint($ink, 0, $i, P($i, 0));
    foreach (array(0, 1, 2) as $i) ink_setpoint($ink, 1, $i, P($i, 10));
    $went = ink_erase($ink, P($e[0], $e[1]), P($e[2], $e[3]), $e[4]);
    printf("%-28s %-5s %s\n", $what, var_export($went, true), paths($ink));
}
$ink = ink_create($s, R(0, 0, 20, 20));
printf("%-28s %-5s %s\n", 'no paths', var_export(ink_erase($ink, P(0, 0), P(1, 1), 5), true), paths($ink));
echo "-- URLs\n";
$urls = array('HTTP://Example.COM/A/B', 'www.example.org/x', 'WWW.example.org', '  http://example.org/a b  ',
    "\thttps://example.org/\n", "http://example.org/caf\xc3\xa9?q=\xe2\x82\xac", 'http://example.org/a/./b/../c',
    'http://example.org/%7euser', '', "http://a.org/\0/never", 'mailto:Someone@Example.ORG', 'example.org/path',
    'ftp://x.org/../up', 'http://[bad', 'ht tp://x', ':nothing', '   ');
foreach ($urls as $u) attempt('"' . addcslashes($u, "\0..\37") . '"', function () use ($u) { return link_getnormalizedurl($u); });
?>
--EXPECTF--
a cut in the middle          true  [0,0 1,0] [3,0 4,0] [0,10 1,10 2,10]
the second path removed      true  [0,0 1,0 2,0 3,0 4,0]
a miss                       false [0,0 1,0 2,0 3,0 4,0] [0,10 1,10 2,10]
zero width on a point        true  [0,0 1,0 2,0] [4,0] [0,10 1,10 2,10]
p1 = p2 on a point           true  [0,0 1,0 2,0 3,0] [0,10 1,10 2,10]
p1 = p2 beside every point   false [0,0 1,0 2,0 3,0 4,0] [0,10 1,10 2,10]
the first two points         true  [2,0 3,0 4,0] [0,10 1,10 2,10]
no paths                     false 
-- URLs
"HTTP://Example.COM/A/B": 'http://example.com/A/B'
"www.example.org/x": 'http://www.example.org/x'
"WWW.example.org": 'http://www.example.org'
"  http://example.org/a b  ": 'http://example.org/a%20b'
"\thttps://example.org/\n": 'https://example.org/'
"http://example.org/café?q=€": 'http://example.org/caf%C3%A9?q=%E2%82%AC'
"http://example.org/a/./b/../c": 'http://example.org/a/c'
"http://example.org/%7euser": 'http://example.org/~user'
"": ''
"http://a.org/\000/never": 'http://a.org/'
"mailto:Someone@Example.ORG": 'mailto:Someone@Example.ORG'
"example.org/path": 'example.org/path'
"ftp://x.org/../up": 'ftp://x.org/up'
"http://[bad": QVX_GetNormalizedUrl: "http://[bad" is no URI (uriparser stops at offset 11) (-3)
"ht tp://x": QVX_GetNormalizedUrl: "ht tp://x" is no URI (uriparser stops at offset 7) (-3)
":nothing": QVX_GetNormalizedUrl: ":nothing" is no URI (uriparser stops at offset 0) (-3)
"   ": ''
