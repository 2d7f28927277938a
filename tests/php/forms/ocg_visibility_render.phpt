--TEST--
pdftoppm's pixels agree with the default column of the visibility table for its well-formed rows (a square per row)
--SKIPIF--
<?php if (!trim((string)shell_exec('command -v pdftoppm'))) die('skip pdftoppm (poppler-utils) is not installed');
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fixtures/visibility_fixture.inc';
$bytes = visibility_pdf();
$doc = new_pdfdoc($bytes, strlen($bytes));
$default = new_context(pdfdoc_getocgconfig($doc));
$properties = obj_findobj(obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, 1)), "Resources"), "Properties");

$dir = sys_get_temp_dir() . '/vlm-ocg-render-' . getmypid();
@mkdir($dir);
file_put_contents("$dir/table.pdf", $bytes);
shell_exec('pdftoppm -r 72 -gray -f 1 -l 1 ' . escapeshellarg("$dir/table.pdf") . ' ' . escapeshellarg("$dir/page") . ' 2>/dev/null');
$files = glob("$dir/page*.pgm");
$pgm = file_get_contents($files[0]);
// P5, width, height, maximum, then one byte a pixel, top row first.
preg_match('/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/', $pgm, $m);
$width = intval($m[1]);
$height = intval($m[2]);
$data = substr($pgm, strlen($m[0]));
$agree = 0;
foreach (visibility_rows() as $i => $row) {
    if (!$row[2]) continue;
    list($x, $y) = visibility_square($i);
    $px = $x + 10;
    $py = $height - 1 - ($y + 10);
    $drawn = ord($data[$py * $width + $px]) < 128;
    $dict = obj_findobj($properties, "M$i");
    $ours = $row[1] === '5 0 R' ? group_getcurrentstate(new_group($dict), $default)
                                : ocmd_iscurrentlyvisible(new_ocmd($dict), $default);
    echo $row[0], ': pdftoppm ', $drawn ? 'drawn' : 'not drawn', ', ours ', $ours ? 'shown' : 'hidden', "\n";
    if ($drawn === $ours) $agree++;
}
echo "$agree rows agree\n";
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECT--
AllOn [G1 G3]: pdftoppm drawn, ours shown
AnyOn [G1 G2]: pdftoppm drawn, ours shown
AnyOff [G1 G3]: pdftoppm not drawn, ours hidden
AllOff [G2]: pdftoppm drawn, ours shown
no /P [G2]: pdftoppm not drawn, ours hidden
/VE over /P: pdftoppm drawn, ours shown
/VE Or, Not: pdftoppm not drawn, ours hidden
/VE nested: pdftoppm drawn, ours shown
deleted group skipped: pdftoppm drawn, ours shown
a group: pdftoppm not drawn, ours hidden
10 rows agree
