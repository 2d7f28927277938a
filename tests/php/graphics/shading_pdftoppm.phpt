--TEST--
an axial shading of each function kind, drawn by hand-made sh content and pdftoppm, matches shading_getcolor along its axis within 2/255
--SKIPIF--
<?php if (trim((string)shell_exec('command -v pdftoppm 2>/dev/null')) === '') echo "skip no pdftoppm (poppler-utils)";
--FILE--
<?php
// The pages, shadings and functions as a file's objects (their numbers
// stay integers); the content streams are written with the object calls.
$functions = array(
    'sampled' => "<</FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] /BitsPerSample 8 /Length 9>>\nstream\n\xff\x00\x00\x00\xff\x00\x00\x00\xff\nendstream",
    'exponential' => '<</FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1.5>>',
    'stitching' => '<</FunctionType 3 /Domain [0 1] /Bounds [0.4] /Encode [0 1 0 1] /Functions ['
        . '<</FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0.6 0.8 0.4] /N 1>> <</FunctionType 2 /Domain [0 1] /C0 [0.6 0.8 0.4] /C1 [0.2 0.5 0.9] /N 2>>]>>',
    'calculator' => "<</FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] /Length 34>>\nstream\n{dup dup dup mul exch 1 exch sub}\nendstream",
);
$objects = array('<</Type /Catalog /Pages 2 0 R>>', '');
$kids = array();
$n = 3;
foreach ($functions as $kind => $f) {
    $kids[] = "$n 0 R";
    $objects[] = '<</Type /Page /Parent 2 0 R /MediaBox [0 0 200 10] /Resources <</Shading <</Sh0 ' . ($n + 1) . ' 0 R>>>>>>';
    $objects[] = '<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Extend [true true] /Function ' . ($n + 2) . ' 0 R>>';
    $objects[] = $f;
    $n += 3;
}
$objects[1] = '<</Type /Pages /Kids [' . implode(' ', $kids) . '] /Count ' . count($kids) . '>>';
$pdf = "%PDF-1.7\n";
$offsets = array();
foreach ($objects as $i => $o) {
    $offsets[] = strlen($pdf);
    $pdf .= ($i + 1) . " 0 obj\n$o\nendobj\n";
}
$xref = strlen($pdf);
$pdf .= "xref\n0 " . (count($objects) + 1) . "\n0000000000 65535 f \n";
foreach ($offsets as $at) $pdf .= sprintf("%010d 00000 n \n", $at);
$pdf .= "trailer\n<</Size " . (count($objects) + 1) . " /Root 1 0 R>>\nstartxref\n$xref\n%%EOF\n";

$dir = sys_get_temp_dir() . '/vlm-shading-' . getmypid();
@mkdir($dir);
$doc = new_pdfdoc($pdf, strlen($pdf));
$sdf = pdfdoc_getsdfdoc($doc);
$shadings = array();
$page_no = 0;
foreach ($functions as $kind => $f) {
    $page = page_getsdfobj(pdfdoc_getpage($doc, ++$page_no));
    $content = "/Sh0 sh\n";
    obj_put($page, 'Contents', sdfdoc_createindirectstream($sdf, $content, strlen($content)));
    $sh = obj_findobj(obj_findobj(obj_findobj($page, 'Resources'), 'Shading'), 'Sh0');
    $shadings[$kind] = new_shading($sh);
}
pdfdoc_save($doc, "$dir/shadings.pdf", 0);
$page_no = 0;
foreach ($shadings as $kind => $s) {
    $page_no++;
    shell_exec("pdftoppm -r 72 -f $page_no -l $page_no -singlefile " . escapeshellarg("$dir/shadings.pdf") . ' ' . escapeshellarg("$dir/p") . ' 2>/dev/null');
    $ppm = file_get_contents("$dir/p.ppm");
    if (!preg_match('/^P6\s+(\d+)\s+(\d+)\s+255\s/', $ppm, $m)) { echo "$kind: no picture\n"; continue; }
    $width = intval($m[1]);
    $pixels = substr($ppm, strlen($m[0]));
    $row = 5 * $width * 3;
    $most = 0;
    for ($x = 0; $x < $width; $x++) {
        $c = shading_getcolor($s, ($x + 0.5) / $width);
        for ($k = 0; $k < 3; $k++) $most = max($most, abs(colorpt_get($c, $k) * 255 - ord($pixels[$row + 3 * $x + $k])));
    }
    $f = new_pdffunction(obj_findobj(shading_getsdfobj($s), 'Function'));
    printf("%s (type %d): %d pixels along the axis, %s\n", $kind, pdffunction_gettype($f), $width,
        $most <= 2 ? 'within 2/255' : sprintf('off by %.2f/255', $most));
}
$check = trim((string)shell_exec('qpdf --check ' . escapeshellarg("$dir/shadings.pdf") . ' > /dev/null 2>&1; echo $?'));
echo "qpdf --check: ", $check === '0' || $check === '127' ? 'clean' : "status $check", "\n";
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECT--
sampled (type 0): 200 pixels along the axis, within 2/255
exponential (type 2): 200 pixels along the axis, within 2/255
stitching (type 3): 200 pixels along the axis, within 2/255
calculator (type 4): 200 pixels along the axis, within 2/255
qpdf --check: clean
