<?php
// Drawing pages: a 100-page document made here (embedded TrueType text,
// paths and an image on every page) exported page by page as PNG at
// 150 dpi through pdfdraw_export, as a ratio to pdftoppm (poppler-utils)
// drawing the same file's crop boxes as PNG at 150 dpi, in this run; the
// two take turns, and the best time of each is compared. Aim: 1.5 or less.
//
//   php -n -d memory_limit=1G -d extension=build/platform/php-host/velmora_host.so bench/render.php [rounds]
ini_set('memory_limit', '1G');
$rounds = isset($argv[1]) ? max(1, (int)$argv[1]) : 3;
if (trim((string)shell_exec('command -v pdftoppm 2>/dev/null')) === '') {
    fwrite(STDERR, "render: no pdftoppm (poppler-utils) to compare with\n");
    exit(1);
}
$font_file = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
if (!is_file($font_file)) {
    fwrite(STDERR, "render: no $font_file (fonts-dejavu-core)\n");
    exit(1);
}
$dir = sys_get_temp_dir() . '/vlm-bench-render-' . getmypid();
@mkdir($dir);

$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$font = font_createtruetypefont($sdf, $font_file, true, false);
// A 64 x 64 RGB image shared by the pages.
$samples = '';
for ($y = 0; $y < 64; $y++)
    for ($x = 0; $x < 64; $x++) $samples .= chr($x * 4) . chr($y * 4) . chr((($x ^ $y) * 9) & 255);
$image = image_create($sdf, $samples, strlen($samples), 64, 64, 8, colorspace_createdevicergb());
$words = explode(' ', 'the quick brown fox jumps over a lazy dog while five boxing wizards jump quickly ' .
    'pack my box with dozens of liquor jugs and sphinx of black quartz judge my vow');
for ($p = 0; $p < 100; $p++) {
    $page = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 612.0, 792.0));
    pdfdoc_pagepushback($doc, $page);
    $dict = page_getsdfobj($page);
    $resources = obj_putdict($dict, 'Resources');
    obj_put(obj_putdict($resources, 'Font'), 'F0', font_getsdfobj($font));
    obj_put(obj_putdict($resources, 'XObject'), 'Im0', image_getsdfobj($image));
    $content = "BT /F0 10 Tf 12 TL 72 720 Td\n";
    for ($line = 0; $line < 40; $line++) {
        $text = '';
        for ($w = 0; $w < 12; $w++) $text .= $words[($p * 7 + $line * 13 + $w) % count($words)] . ' ';
        $content .= '(' . trim($text) . ") '\n";
    }
    $content .= "ET\n0.2 0.3 0.8 RG 1.5 w\n";
    for ($i = 0; $i < 30; $i++)
        $content .= sprintf("%d %d m %d %d %d %d %d %d c S\n", 72 + $i * 15, 150, 100 + $i * 10, 60, 300, 200, 540, 80 + $i * 3);
    $content .= "0.9 0.5 0.1 rg 400 600 120 80 re f\nq 144 0 0 144 72 40 cm /Im0 Do Q\n";
    obj_put($dict, 'Contents', sdfdoc_createindirectstream($sdf, $content, strlen($content)));
}
$path = "$dir/doc.pdf";
pdfdoc_save($doc, $path, 0);

$read = new_pdfdoc($path);
$draw = new_pdfdraw(150.0);
$ours = INF;
$theirs = INF;
for ($round = 0; $round < $rounds; $round++) {
    $t = microtime(true);
    for ($p = 1; $p <= 100; $p++) pdfdraw_export($draw, pdfdoc_getpage($read, $p), "$dir/ours.png");
    $ours = min($ours, microtime(true) - $t);
    $t = microtime(true);
    shell_exec('pdftoppm -r 150 -cropbox -png ' . escapeshellarg($path) . ' ' . escapeshellarg("$dir/theirs"));
    $theirs = min($theirs, microtime(true) - $t);
}
printf("render: 100 pages to PNG at 150 dpi: %.3f s, pdftoppm %.3f s: ratio %.2f (aim <= 1.5)\n", $ours, $theirs,
    $ours / $theirs);
array_map('unlink', glob("$dir/*"));
rmdir($dir);
