--TEST--
Appearances drawn on refresh (every line ending, leader lines, a polyline, polygons plain and cloudy, a cloudy square, a circle, ink, free text in each quadding, a callout, a typewriter; links, movies and watermarks drawn blank), flattened by qpdf --flatten-annotations=all, rendered by pdftoppm: ink where the geometry puts it, in the colours set, nothing outside the rectangles; pdftotext -bbox finds the free texts' words in order where the quadding puts them
--SKIPIF--
<?php
foreach (array('qpdf --version', 'pdftoppm -v', 'pdftotext -v') as $tool) {
    exec('env -u LD_PRELOAD -u ASAN_OPTIONS -u UBSAN_OPTIONS ' . $tool . ' 2>&1', $out, $status);
    if ($status !== 0) { echo "skip $tool fails: scripts/setup installs qpdf and poppler-utils"; break; }
}
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
$doc = new_pdfdoc();
$s = pdfdoc_getsdfdoc($doc);
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, R(0, 0, 600, 600)));
$page = pdfdoc_getpage($doc, 1);
$rects = array();
function place($page, $a, $x1, $y1, $x2, $y2) {
    global $rects;
    $rects[] = array($x1, $y1, $x2, $y2);
    annot_refreshappearance($a);
    page_annotpushback($page, $a);
    return $a;
}
$width2 = new_borderstyle(BorderStyle_e_solid, 2.0);
$grey = new_colorpt(0.5);

// Lines ending in each style at (100, y), y = 575, 535, ... 215.
for ($style = 0; $style <= 9; ++$style) {
    $y = 575 - 40 * $style;
    $l = lineannot_create($s, R(10, $y - 15, 110, $y + 15));
    lineannot_setstartpoint($l, P(20, $y));
    lineannot_setendpoint($l, P(100, $y));
    lineannot_setendstyle($l, $style);
    annot_setborderstyle($l, $width2);
    markup_setinteriorcolor($l, $grey, 1);
    place($page, $l, 10, $y - 15, 110, $y + 15);
}
// A line with leader lines: shifted 10 below (the clockwise side), leaders from 2 to 13 below the ends.
$ld = lineannot_create($s, R(10, 150, 110, 190));
lineannot_setstartpoint($ld, P(20, 185));
lineannot_setendpoint($ld, P(100, 185));
lineannot_setleaderlinelength($ld, 10);
lineannot_setleaderlineextensionlength($ld, 3);
lineannot_setleaderlineoffset($ld, 2);
place($page, $ld, 10, 150, 110, 190);

$pl = polyline_create($s, R(160, 450, 300, 590));
foreach (array(array(170, 460), array(230, 580), array(290, 460)) as $i => $v) polyline_setvertex($pl, $i, P($v[0], $v[1]));
lineannot_setendstyle($pl, LineAnnot_e_ClosedArrow);
annot_setborderstyle($pl, $width2);
place($page, $pl, 160, 450, 300, 590);

$pg = polygon_create($s, R(320, 450, 460, 590));
foreach (array(array(330, 460), array(450, 460), array(390, 580)) as $i => $v) polyline_setvertex($pg, $i, P($v[0], $v[1]));
markup_setinteriorcolor($pg, $grey, 1);
place($page, $pg, 320, 450, 460, 590);

$cp = polygon_create($s, R(480, 450, 590, 590));
foreach (array(array(500, 470), array(570, 470), array(570, 570), array(500, 570)) as $i => $v) polyline_setvertex($cp, $i, P($v[0], $v[1]));
polyline_setintentname($cp, PolyLine_e_PolygonCloud);
place($page, $cp, 480, 450, 590, 590);

$cs = square_create($s, R(160, 300, 300, 440));
markup_setbordereffect($cs, Markup_e_Cloudy);
markup_setbordereffectintensity($cs, 1.0);
place($page, $cs, 160, 300, 300, 440);

$ci = circle_create($s, R(320, 300, 460, 440));
markup_setinteriorcolor($ci, new_colorpt(0.0, 0.0, 1.0), 3);
annot_setcolor($ci, new_colorpt(1.0, 0.0, 0.0), 3);
place($page, $ci, 320, 300, 460, 440);

$ink = ink_create($s, R(480, 300, 590, 440));
foreach (array(array(array(490, 310), array(580, 430)), array(array(490, 430), array(520, 400))) as $p => $path)
    foreach ($path as $i => $v) ink_setpoint($ink, $p, $i, P($v[0], $v[1]));
annot_setborderstyle($ink, new_borderstyle(BorderStyle_e_solid, 4.0));
place($page, $ink, 480, 300, 590, 440);

$texts = array('Left aligned words here', 'Centred words in a box', 'Right aligned words too');
foreach ($texts as $q => $text) {
    $x = 160 + 160 * $q;
    $f = freetext_create($s, R($x, 230, $x + 110, 290));
    annot_setcontents($f, $text . ' and one more line of text');
    freetext_setquaddingformat($f, $q);
    $free[] = $f;
    place($page, $f, $x, 230, $x + 110, 290);
}
$co = freetext_create($s, R(160, 150, 300, 220));
freetext_setintentname($co, FreeText_e_FreeTextCallout);
freetext_setcalloutlinepoints($co, P(170, 160), P(200, 190), P(220, 190));
freetext_setendingstyle($co, LineAnnot_e_OpenArrow);
markup_setpadding($co, R(60, 0, 0, 0));
annot_setcontents($co, 'Callout');
place($page, $co, 160, 150, 300, 220);

$tw = freetext_create($s, R(320, 150, 460, 220));
freetext_setintentname($tw, FreeText_e_FreeTextTypeWriter);
annot_setcontents($tw, 'Typewriter');
place($page, $tw, 320, 150, 460, 220);

$blank = array();
$blank['link'] = link_create($s, R(480, 150, 590, 220), action_createuri($s, 'http://example.org/'));
$blank['movie'] = movie_create($s, R(10, 20, 140, 130));
$blank['watermark'] = watermark_create($s, R(160, 20, 300, 130));
foreach ($blank as $what => $a) {
    $r = annot_getrect($a);
    place($page, $a, rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r));
    echo "$what: appearance ", obj_findobj(annot_getsdfobj($a), 'AP') ? 'made' : 'none', "\n";
}

$path = temp_pdf('geo-drawn');
$flat = temp_pdf('geo-drawn-flat');
pdfdoc_save($doc, $path, 0);
list($status, $out) = qpdf('--check ' . escapeshellarg($path));
echo "qpdf --check status $status\n";
list($status, $out) = qpdf('--flatten-annotations=all ' . escapeshellarg($path) . ' ' . escapeshellarg($flat));
echo "flattened status $status\n";
$stem = sys_get_temp_dir() . '/vlm-geo-drawn-' . getmypid();
exec(tool('pdftoppm -gray -r 72 -aa no -aaVector no -hide-annotations ' . escapeshellarg($flat) . ' ' . escapeshellarg($stem)), $o, $status);
$pgm = glob($stem . '*.pgm');
$bytes = file_get_contents($pgm[0]);
preg_match('/^P5\s+(\d+)\s+(\d+)\s+255\s/', $bytes, $m);
$W = (int)$m[1];
$H = (int)$m[2];
$pixels = substr($bytes, strlen($m[0]));
echo "rendered {$W} x {$H}\n";
// The grey of the pixel at page point (x, y).
function at($x, $y) {
    global $pixels, $W, $H;
    return ord($pixels[(int)floor($H - $y) * $W + (int)floor($x)]);
}
// Pixels of a page box darker than 250, and those within [lo, hi].
function count_in($x1, $y1, $x2, $y2, $lo = 0, $hi = 249) {
    $n = 0;
    for ($x = $x1; $x < $x2; ++$x)
        for ($y = $y1; $y < $y2; ++$y) {
            $v = at($x + 0.5, $y + 0.5);
            if ($v >= $lo && $v <= $hi) ++$n;
        }
    return $n;
}
function show($what, $ok) { printf("%-58s %s\n", $what, $ok ? 'yes' : 'NO'); }

$names = array('Square', 'Circle', 'Diamond', 'OpenArrow', 'ClosedArrow', 'Butt', 'ROpenArrow', 'RClosedArrow', 'Slash', 'None');
foreach ($names as $style => $name) {
    $y = 575 - 40 * $style;
    // Off the line's own band (y +- 1), around the end (size 12: 6 each way, arrows 12 back).
    $around = count_in(86, $y + 2, 108, $y + 9) + count_in(86, $y - 9, 108, $y - 2);
    $filled = count_in(88, $y - 6, 110, $y + 6, 100, 160);
    printf("%-13s line midpoint %s, ink around the end %s, grey fill %s\n", $name, at(60, $y) < 100 ? 'dark' : 'WHITE',
        $around > 0 ? 'yes' : 'no', $filled > 4 ? 'yes' : 'no');
}
show('leader: the line drawn 10 below its points', at(60, 175) < 100 && at(60, 185) > 200);
show('leader: its leader lines reach from 2 to 13 below the ends', at(20, 182) < 100 && at(20, 173) < 100 && at(20, 186) > 200);
show('polyline: its vertices and the closed arrow at its end', at(230, 578) < 100 && at(170, 461) < 100 && count_in(278, 460, 295, 478) > 10);
show('polyline: open (nothing between first and last vertex)', at(230, 460) > 200);
show('polygon: closed edge and grey interior', at(390, 460) < 100 && abs(at(390, 500) - 127) < 10);
show('cloudy polygon: bumps outside its edges, clear inside', count_in(490, 462, 580, 470) > 20 && at(535, 520) > 200);
show('cloudy square: bumps along its edges, clear inside', count_in(165, 305, 295, 320) > 20 && at(230, 370) > 200);
show('circle: blue interior, red rim, corners clear', abs(at(390, 370) - 29) < 8 && abs(at(390, 439) - 76) < 12 && at(322, 302) > 200);
show('ink: its points and the segment between them', at(490, 310) < 100 && at(580, 430) < 100 && at(535, 370) < 100 && at(505, 415) < 100);
show('ink: nothing between its paths', at(560, 330) > 200);
show('callout: the line and its box', at(200, 190) < 100 && count_in(221, 191, 299, 219) > 0 && at(175, 200) > 200);
show('typewriter: text, no border', count_in(322, 152, 458, 218) > 0 && at(320.5, 185) > 200 && at(390, 150.5) > 200);
foreach ($blank as $what => $a) {
    $r = annot_getrect($a);
    show("$what: blank", count_in(rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r)) === 0);
}
// Nothing outside the rectangles.
$outside = 0;
for ($x = 0; $x < $W; ++$x)
    for ($y = 0; $y < $H; ++$y) {
        $px = $x + 0.5; $py = $y + 0.5;
        $inside = false;
        foreach ($rects as $r) if ($px >= $r[0] && $px <= $r[2] && $py >= $r[1] && $py <= $r[3]) { $inside = true; break; }
        if (!$inside && at($px, $py) < 250) ++$outside;
    }
echo "dark pixels outside the rectangles: $outside\n";

// The words of the free texts, as pdftotext places them.
exec(tool('pdftotext -bbox ' . escapeshellarg($flat) . ' -'), $html, $status);
$words = array();
foreach ($html as $line)
    if (preg_match('~<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>~', $line, $w))
        $words[] = array((float)$w[1], (float)$w[2], (float)$w[3], (float)$w[4], $w[5]);
foreach ($texts as $q => $text) {
    $x1 = 160 + 160 * $q;
    $x2 = $x1 + 110;
    $lines = array();
    foreach ($words as $w)
        if ($w[0] >= $x1 && $w[2] <= $x2 && $w[1] >= 600 - 290 && $w[3] <= 600 - 230) $lines[(string)round($w[3])][] = $w;
    $shown = array();
    $placement = array();
    foreach ($lines as $row) {
        $parts = array();
        foreach ($row as $w) $parts[] = $w[4];
        $shown[] = implode(' ', $parts);
        $left = $row[0][0] - $x1;
        $right = $x2 - $row[count($row) - 1][2];
        // A line that fills the box shows no alignment.
        if ($left < 6 && $right < 6) continue;
        $placement[] = abs($left - $right) < 3 ? 'centred' : ($left < 6 ? 'left' : ($right < 6 ? 'right' : 'elsewhere'));
    }
    printf("quadding %d: %s | %s\n", $q, implode(' / ', $shown), implode(' ', array_unique($placement)));
}
foreach ($words as $w) if ($w[4] === 'Callout' || $w[4] === 'Typewriter') printf("%s at x %d..%d\n", $w[4], $w[0], $w[2]);
unlink($path);
unlink($flat);
unlink($pgm[0]);
?>
--EXPECTF--
link: appearance none
movie: appearance none
watermark: appearance none
qpdf --check status 0
flattened status 0
rendered 600 x 600
Square        line midpoint dark, ink around the end yes, grey fill yes
Circle        line midpoint dark, ink around the end yes, grey fill yes
Diamond       line midpoint dark, ink around the end yes, grey fill yes
OpenArrow     line midpoint dark, ink around the end yes, grey fill no
ClosedArrow   line midpoint dark, ink around the end yes, grey fill yes
Butt          line midpoint dark, ink around the end yes, grey fill no
ROpenArrow    line midpoint dark, ink around the end yes, grey fill no
RClosedArrow  line midpoint dark, ink around the end yes, grey fill yes
Slash         line midpoint dark, ink around the end yes, grey fill no
None          line midpoint dark, ink around the end no, grey fill no
leader: the line drawn 10 below its points                 yes
leader: its leader lines reach from 2 to 13 below the ends yes
polyline: its vertices and the closed arrow at its end     yes
polyline: open (nothing between first and last vertex)     yes
polygon: closed edge and grey interior                     yes
cloudy polygon: bumps outside its edges, clear inside      yes
cloudy square: bumps along its edges, clear inside         yes
circle: blue interior, red rim, corners clear              yes
ink: its points and the segment between them               yes
ink: nothing between its paths                             yes
callout: the line and its box                              yes
typewriter: text, no border                                yes
link: blank                                                yes
movie: blank                                               yes
watermark: blank                                           yes
dark pixels outside the rectangles: 0
quadding 0: Left aligned words / here and one more / line of text | left
quadding 1: Centred words in a / box and one more / line of text | centred
quadding 2: Right aligned / words too and one / more line of text | right
Callout at x 223..260
Typewriter at x 322..378
