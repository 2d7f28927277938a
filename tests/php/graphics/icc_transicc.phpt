--TEST--
ICC and CIE colours convert as transicc -c0 -t1 -o*sRGB converts them, within 0.01 of its 0-255 scale (its results clamped to 0-255, as the core clamps)
--SKIPIF--
<?php
if (trim((string)shell_exec('command -v transicc 2>/dev/null')) === '') echo "skip no transicc (liblcms2-utils)";
elseif (!is_dir('/usr/share/color/icc')) echo "skip no profiles (icc-profiles-free)";
--FILE--
<?php
function clamp($v) { return max(0.0, min(255.0, floatval($v))); }
// transicc's sRGB of the colours given, on its 0-255 scale.
function transicc($input, $colours) {
    $lines = array();
    foreach ($colours as $c) $lines[] = implode(' ', $c);
    $cmd = 'printf ' . escapeshellarg(implode("\n", $lines) . "\n") . ' | transicc -c0 -t1 -i ' . escapeshellarg($input)
         . " -o'*sRGB' 2>/dev/null";
    preg_match_all('/R=([-\d.]+) G=([-\d.]+) B=([-\d.]+)/', shell_exec($cmd), $m, PREG_SET_ORDER);
    $out = array();
    foreach ($m as $x) $out[] = array(clamp($x[1]), clamp($x[2]), clamp($x[3]));
    return $out;
}
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$rgb = array(array(0, 0, 0), array(255, 255, 255), array(128, 64, 192), array(10, 200, 30), array(250, 128, 5));
$gray = array(array(0), array(64), array(128), array(200), array(255));
$profiles = array('sRGB.icc' => $rgb, 'compatibleWithAdobeRGB1998.icc' => $rgb, 'LStar-RGB.icc' => $rgb, 'Gray.icc' => $gray);
$worst = 0;
foreach ($profiles as $name => $colours) {
    $path = "/usr/share/color/icc/$name";
    if (!is_file($path)) {
        echo "$name: not installed\n";
        continue;
    }
    $cs = colorspace_createicc($sdf, $path);
    $theirs = transicc($path, $colours);
    $most = 0;
    foreach ($colours as $i => $c) {
        $in = count($c) == 1 ? new_colorpt($c[0] / 255.0) : new_colorpt($c[0] / 255.0, $c[1] / 255.0, $c[2] / 255.0);
        $ours = colorspace_convert2rgb($cs, $in);
        for ($k = 0; $k < 3; $k++) $most = max($most, abs(colorpt_get($ours, $k) * 255 - $theirs[$i][$k]));
    }
    printf("%s: %d colours, %s\n", $name, count($theirs), $most <= 0.01 ? 'within 0.01' : "off by $most");
}
// Lab of the D50 white point against transicc's built-in Lab.
$array = pdfdoc_createindirectarray($doc);
obj_pushbackname($array, 'Lab');
$dict = obj_pushbackdict($array);
$white = obj_putarray($dict, 'WhitePoint');
foreach (array(0.9642, 1.0, 0.8249) as $v) obj_pushbacknumber($white, $v);
$range = obj_putarray($dict, 'Range');
foreach (array(-128, 127, -128, 127) as $v) obj_pushbacknumber($range, $v);
$lab = new_colorspace($array);
$colours = array(array(50, 20, -30), array(100, 0, 0), array(25, -40, 60), array(75, 10, 10));
$theirs = transicc('*Lab', $colours);
$most = 0;
foreach ($colours as $i => $c) {
    $ours = colorspace_convert2rgb($lab, new_colorpt(floatval($c[0]), floatval($c[1]), floatval($c[2])));
    for ($k = 0; $k < 3; $k++) $most = max($most, abs(colorpt_get($ours, $k) * 255 - $theirs[$i][$k]));
}
printf("Lab D50: %d colours, %s\n", count($theirs), $most <= 0.01 ? 'within 0.01' : "off by $most");
--EXPECT--
sRGB.icc: 5 colours, within 0.01
compatibleWithAdobeRGB1998.icc: 5 colours, within 0.01
LStar-RGB.icc: 5 colours, within 0.01
Gray.icc: 5 colours, within 0.01
Lab D50: 4 colours, within 0.01
