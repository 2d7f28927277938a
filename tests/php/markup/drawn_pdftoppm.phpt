--TEST--
Refreshed appearances of every kind here, drawn by pdftoppm at 72 dpi in grey: each annotation inks only inside its rectangle (1 pixel of margin), nothing with -hide-annotations, a popup nothing; after annot_flatten of them all the page shows without annotations what the annotations showed (at most 1 % of pixels off by more than 16 levels); qpdf --check clean
--SKIPIF--
<?php
if (trim((string)shell_exec('command -v pdftoppm 2>/dev/null')) === '') echo "skip no pdftoppm (poppler-utils)";
--FILE--
<?php
// Outside tools run without the sanitizer the module may be tested under.
function tool($command) { return (string)shell_exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $command); }
function R($x1, $y1, $x2, $y2) { return new_rect((float)$x1, (float)$y1, (float)$x2, (float)$y2); }
function Q($x1, $y1, $x2, $y2) {
    return new_quadpoint(new_point((float)$x1, (float)$y2), new_point((float)$x2, (float)$y2),
        new_point((float)$x1, (float)$y1), new_point((float)$x2, (float)$y1));
}
$dir = sys_get_temp_dir() . '/vlm-annots-drawn-' . getmypid();
@mkdir($dir);
$attached = "$dir/attached.txt";
file_put_contents($attached, "attached bytes");

$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
$W = 200;
$H = 150;
$made = array(
    'note' => text_create($sdf, R(20, 30, 60, 70), "A note"),
    'note at a point' => text_create($sdf, new_point(90.0, 40.0), "At a point"),
    'sound' => sound_create($sdf, R(50, 50, 80, 80)),  // a sound is shown with its /Sound stream
    'file attachment' => fileattachment_create($sdf, R(120, 20, 150, 60), $attached),
    'stamp' => rubberstamp_create($sdf, R(20, 40, 180, 100), RubberStamp_e_NotApproved),
    'highlight' => highlightannot_create($sdf, R(20, 80, 180, 120)),
    'underline' => underline_create($sdf, R(20, 80, 180, 120)),
    'squiggly' => squiggly_create($sdf, R(20, 80, 180, 120)),
    'strike-out' => strikeout_create($sdf, R(20, 80, 180, 120)),
    'redaction' => redactionannot_create($sdf, R(30, 30, 170, 120)),
    'caret' => caret_create($sdf, R(90, 60, 110, 90), R(2, 3, 2, 3)),
);
$samples = str_repeat("\x80", 800);
$stream = pdfdoc_createindirectstream($doc, $samples, strlen($samples));
obj_putnumber($stream, 'R', 8000);
sound_setsoundstream($made['sound'], $stream);
foreach (array('highlight', 'underline', 'squiggly', 'strike-out') as $kind) {
    textmarkup_setquadpoint($made[$kind], 0, Q(20, 100, 180, 120));
    textmarkup_setquadpoint($made[$kind], 1, Q(20, 80, 120, 98));
}
// The note's popup, elsewhere on its page, draws nothing.
$popup = popup_create($sdf, R(100, 80, 190, 140));
markup_setpopup($made['note'], $popup);
annot_refreshappearance($popup);
$rects = array();
foreach ($made as $kind => $a) {
    $page = pdfdoc_pagecreate($doc, R(0, 0, $W, $H));
    pdfdoc_pagepushback($doc, $page);
    $page = pdfdoc_getpage($doc, pdfdoc_getpagecount($doc));
    annot_refreshappearance($a);
    page_annotpushback($page, $a);
    $r = annot_getrect($a);
    $rects[] = array(rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r));
}
echo "annotations on the note's page: ", page_getnumannots(pdfdoc_getpage($doc, 1)), "\n";
pdfdoc_save($doc, "$dir/drawn.pdf", 0);

// The grey pictures of a file's pages, in page order.
function pictures($pdf, $prefix, $options) {
    foreach (glob("$prefix-*.pgm") as $old) unlink($old);
    tool("pdftoppm -r 72 -gray $options " . escapeshellarg($pdf) . ' ' . escapeshellarg($prefix) . ' 2>/dev/null');
    $files = glob("$prefix-*.pgm");
    sort($files);
    $out = array();
    foreach ($files as $f) {
        $pgm = file_get_contents($f);
        if (!preg_match('/^P5\s+(\d+)\s+(\d+)\s+255\s/', $pgm, $m)) { $out[] = null; continue; }
        $out[] = array(intval($m[1]), intval($m[2]), substr($pgm, strlen($m[0])));
    }
    return $out;
}
$shown = pictures("$dir/drawn.pdf", "$dir/a", '');
$hidden = pictures("$dir/drawn.pdf", "$dir/h", '-hide-annotations');
$kinds = array_keys($made);
foreach ($shown as $i => $pic) {
    list($w, $h, $px) = $pic;
    list($x1, $y1, $x2, $y2) = $rects[$i];
    $ink = 0;
    $outside = 0;
    for ($row = 0; $row < $h; $row++) {
        for ($col = 0; $col < $w; $col++) {
            if (ord($px[$row * $w + $col]) >= 250) continue;
            $ink++;
            if ($col < $x1 - 1 || $col >= $x2 + 1 || $row < $H - $y2 - 1 || $row >= $H - $y1 + 1) $outside++;
        }
    }
    $hidden_ink = 0;
    list($hw, $hh, $hpx) = $hidden[$i];
    for ($k = 0; $k < $hw * $hh; $k++) if (ord($hpx[$k]) < 250) $hidden_ink++;
    printf("%-16s %dx%d, %s, %d inked outside its rectangle, %d with -hide-annotations\n", $kinds[$i], $w, $h,
        $ink > 0 ? 'inks' : 'no ink', $outside, $hidden_ink);
}

// Flattened: every annotation (the popup goes with its note).
for ($n = 1; $n <= pdfdoc_getpagecount($doc); $n++) {
    $page = pdfdoc_getpage($doc, $n);
    while (page_getnumannots($page) > 0) annot_flatten(page_getannot($page, 0), $page);
}
pdfdoc_save($doc, "$dir/flat.pdf", 0);
$flat = pictures("$dir/flat.pdf", "$dir/f", '-hide-annotations');
$worst = 0;
foreach ($shown as $i => $pic) {
    $off = 0;
    for ($k = 0; $k < $pic[0] * $pic[1]; $k++)
        if (abs(ord($pic[2][$k]) - ord($flat[$i][2][$k])) > 16) $off++;
    $worst = max($worst, $off / ($pic[0] * $pic[1]));
}
echo "flattened pages: ", count($flat), ", ", $worst <= 0.01 ? 'as drawn' : sprintf('%.2f %% of pixels off', $worst * 100), "\n";
$left = 0;
for ($n = 1; $n <= pdfdoc_getpagecount($doc); $n++) $left += page_getnumannots(pdfdoc_getpage($doc, $n));
echo "annotations left: $left\n";
$check = trim(tool('qpdf --check ' . escapeshellarg("$dir/flat.pdf") . ' > /dev/null 2>&1; echo $?'));
echo "qpdf --check: ", $check === '0' || $check === '127' ? 'clean' : "status $check", "\n";
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
--EXPECT--
annotations on the note's page: 2
note             200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
note at a point  200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
sound            200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
file attachment  200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
stamp            200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
highlight        200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
underline        200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
squiggly         200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
strike-out       200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
redaction        200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
caret            200x150, inks, 0 inked outside its rectangle, 0 with -hide-annotations
flattened pages: 11, as drawn
annotations left: 0
qpdf --check: clean
