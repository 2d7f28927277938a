<?php
// Reading the pixels of 100 RGB images of 1024 x 768 (half JPEG, half
// Flate) through new_image2rgb and a FilterReader, as a ratio to pdfimages
// writing the same images of the same file as PPM, in this run. The JPEG
// data come from pdftoppm (poppler-utils), the Flate samples are made here.
//
//   php -n -d memory_limit=1G -d extension=build/platform/php-host/velmora_host.so bench/images.php [rounds]
ini_set('memory_limit', '1G');
$rounds = isset($argv[1]) ? max(1, (int)$argv[1]) : 3;
foreach (array('pdfimages', 'pdftoppm') as $tool)
    if (trim((string)shell_exec("command -v $tool 2>/dev/null")) === '') {
        fwrite(STDERR, "images: no $tool (poppler-utils) to compare with\n");
        exit(1);
    }
$dir = sys_get_temp_dir() . '/vlm-bench-images-' . getmypid();
@mkdir($dir);
$width = 1024;
$height = 768;

// Samples: gradients with some texture, a row at a time.
$rows = array();
for ($y = 0; $y < $height; $y++) {
    $row = '';
    for ($x = 0; $x < $width; $x++) $row .= chr(($x >> 2) & 255) . chr(($y >> 2) & 255) . chr((($x ^ $y) * 7) & 255);
    $rows[] = $row;
}
$samples = implode('', $rows);
unset($rows);

// A page showing one image: its resources and a content stream written with the object calls.
function show_image($doc, $img, $width, $height) {
    $page = pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, (float)$width, (float)$height));
    pdfdoc_pagepushback($doc, $page);
    $dict = page_getsdfobj($page);
    obj_put(obj_putdict(obj_putdict($dict, 'Resources'), 'XObject'), 'Im0', image_getsdfobj($img));
    $content = "q $width 0 0 $height 0 0 cm /Im0 Do Q\n";
    obj_put($dict, 'Contents', sdfdoc_createindirectstream(pdfdoc_getsdfdoc($doc), $content, strlen($content)));
}

// The JPEG: the samples drawn by pdftoppm.
$source = new_pdfdoc();
$rgb = colorspace_createdevicergb();
show_image($source, image_create(pdfdoc_getsdfdoc($source), $samples, strlen($samples), $width, $height, 8, $rgb), $width, $height);
pdfdoc_save($source, "$dir/source.pdf", 0);
shell_exec("pdftoppm -r 72 -jpeg -singlefile " . escapeshellarg("$dir/source.pdf") . ' ' . escapeshellarg("$dir/drawn"));
$jpeg = file_get_contents("$dir/drawn.jpg");

$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$numbers = array();
for ($i = 0; $i < 100; $i++) {
    $img = $i % 2 == 0 ? image_create($sdf, $jpeg, strlen($jpeg)) : image_create($sdf, $samples, strlen($samples), $width, $height, 8, $rgb);
    $numbers[] = obj_getobjnum(image_getsdfobj($img));
    show_image($doc, $img, $width, $height);
}
pdfdoc_save($doc, "$dir/images.pdf", 0);
unset($doc, $sdf, $img, $source);

$module = function () use ($dir, $numbers) {
    $doc = new_pdfdoc("$dir/images.pdf");
    $sdf = pdfdoc_getsdfdoc($doc);
    $bytes = 0;
    foreach ($numbers as $n) {
        $filter = new_image2rgb(sdfdoc_getobj($sdf, $n));
        $reader = new_filterreader($filter);
        $pieces = array();
        while (($piece = filterreader_read($reader, 1 << 20)) !== '') $pieces[] = $piece;
        $bytes += strlen(implode('', $pieces));
        unset($reader, $filter);
    }
    return $bytes;
};
$reference = function () use ($dir) {
    shell_exec('pdfimages ' . escapeshellarg("$dir/images.pdf") . ' ' . escapeshellarg("$dir/out"));
    $bytes = 0;
    foreach (glob("$dir/out-*") as $f) $bytes += filesize($f);
    return $bytes;
};
// In turns, round after round; the best round of each counts.
$best = array('module' => INF, 'reference' => INF);
$sizes = array();
for ($r = 0; $r < $rounds; $r++) {
    foreach (array('reference' => $reference, 'module' => $module) as $which => $run) {
        $t = microtime(true);
        $sizes[$which] = $run();
        $best[$which] = min($best[$which], microtime(true) - $t);
        foreach (glob("$dir/out-*") as $f) unlink($f);
    }
}
printf("images: 100 RGB images of %dx%d (50 JPEG, 50 Flate), %.1f MB of pixels\n", $width, $height, $sizes['module'] / 1e6);
printf("  new_image2rgb + FilterReader: %.3f s; pdfimages (PPM): %.3f s (%.1f MB written)\n", $best['module'], $best['reference'],
    $sizes['reference'] / 1e6);
printf("  ratio %.2f (aim at most 1.5)\n", $best['module'] / $best['reference']);
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
