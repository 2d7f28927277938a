--TEST--
A line, polyline, polygon, circle, square, watermark, ink, free text, movie and link on a page, every property of each set, saved (qpdf --check clean, each dictionary as qpdf shows it), reopened and read back; a link whose action was refused is on no page and goes with e_remove_unused
--SKIPIF--
<?php
exec('qpdf --version 2>&1', $out, $qpdf);
if ($qpdf !== 0) echo 'skip qpdf is not installed: scripts/setup installs it';
--INI--
velmora_host.test=1
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
$doc = new_pdfdoc();
$s = pdfdoc_getsdfdoc($doc);
$page = pdfdoc_pagecreate($doc, R(0, 0, 300, 300));
pdfdoc_pagepushback($doc, $page);
$page = pdfdoc_getpage($doc, 1);

$l = lineannot_create($s, R(10, 10, 110, 60));
lineannot_setstartpoint($l, P(20, 20));
lineannot_setendpoint($l, P(100, 50));
lineannot_setstartstyle($l, LineAnnot_e_Diamond);
lineannot_setendstyle($l, LineAnnot_e_RClosedArrow);
lineannot_setleaderlinelength($l, -4.5);
lineannot_setleaderlineextensionlength($l, 2);
lineannot_setleaderlineoffset($l, 1.25);
lineannot_setshowcaption($l, true);
lineannot_setcaptionposition($l, LineAnnot_e_Top);
lineannot_settexthoffset($l, 3);
lineannot_settextvoffset($l, -2);
lineannot_setintenttype($l, LineAnnot_e_LineDimension);
annot_setcontents($l, 'caption');

$pl = polyline_create($s, R(120, 10, 200, 80));
foreach (array(array(125, 15), array(150, 70), array(195, 20)) as $i => $v) polyline_setvertex($pl, $i, P($v[0], $v[1]));
polyline_setintentname($pl, PolyLine_e_PolyLineDimension);
lineannot_setstartstyle($pl, LineAnnot_e_Butt);
lineannot_setendstyle($pl, LineAnnot_e_OpenArrow);

$pg = polygon_create($s, R(210, 10, 290, 90));
foreach (array(array(215, 15), array(285, 15), array(250, 85)) as $i => $v) polyline_setvertex($pg, $i, P($v[0], $v[1]));
polyline_setintentname($pg, PolyLine_e_PolygonCloud);

$ci = circle_create($s, R(10, 100, 60, 150));
markup_setinteriorcolor($ci, new_colorpt(0.0, 0.0, 1.0), 3);
$sq = square_create($s, R(70, 100, 120, 150));
markup_setpadding($sq, 2.0);
$w = watermark_create($s, R(130, 100, 180, 150));

$ink = ink_create($s, R(190, 100, 290, 150));
foreach (array(array(array(195, 105), array(240, 145)), array(array(250, 105), array(260, 110), array(285, 140))) as $p => $path)
    foreach ($path as $i => $v) ink_setpoint($ink, $p, $i, P($v[0], $v[1]));

$f = freetext_create($s, R(10, 160, 140, 220));
freetext_setdefaultappearance($f, '/Cour 10 Tf 0 0 1 rg');
freetext_setquaddingformat($f, 1);
freetext_setcalloutlinepoints($f, P(150, 230), P(120, 200), P(100, 190));
freetext_setintentname($f, FreeText_e_FreeTextCallout);
freetext_setendingstyle($f, LineAnnot_e_ClosedArrow);
freetext_setlinecolor($f, new_colorpt(0.1, 0.2, 0.3, 0.4), 4);
freetext_setfontsize($f, 11);
annot_setcontents($f, 'free text');

$m = movie_create($s, R(150, 160, 200, 210));
movie_settitle($m, "Mövie title");
$m2 = movie_create($s, R(150, 160, 200, 210));
movie_settitle($m2, "Ω film");
movie_settobeplayed($m, false);

$k = link_create($s, R(210, 160, 290, 220), action_createuri($s, 'http://example.org/a'));
link_sethighlightingmode($k, Link_e_outline);
$q = new_quadpoint();
quadpoint_p1_set($q, P(210, 160)); quadpoint_p2_set($q, P(290, 160));
quadpoint_p3_set($q, P(290, 220)); quadpoint_p4_set($q, P(210, 220));
link_setquadpoint($k, 0, $q);
link_setquadpoint($k, 1, $q);

$all = array($l, $pl, $pg, $ci, $sq, $w, $ink, $f, $m, $k, $m2);
foreach ($all as $a) page_annotpushback($page, $a);
$numbers = array();
foreach ($all as $a) $numbers[] = obj_getobjnum(annot_getsdfobj($a));

// A link whose action is refused stays in the document, on no page.
velmora_test_fail_next('QVX_LinkAnnotSetAction', 'refused');
try { link_create($s, R(0, 0, 1, 1), action_createuri($s, 'http://example.org/b')); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
$stray = sdfdoc_xrefsize($s) - 1;
echo 'the refused link: ', obj_getname(obj_findobj(sdfdoc_getobj($s, $stray), 'Subtype')), "\n";

$path = temp_pdf('geo-roundtrip');
pdfdoc_save($doc, $path, 0);
list($status, $out) = qpdf('--check ' . escapeshellarg($path));
echo "qpdf --check status $status\n";
foreach ($numbers as $n) {
    list($status, $shown) = qpdf("--show-object=$n " . escapeshellarg($path));
    $shown = preg_replace('~/(P|Parent) \d+ 0 R~', '/$1 (page)', preg_replace('~/A \d+ 0 R~', '/A (action)', $shown));
    // Bytes beyond ASCII in hexadecimal (the title's encodings).
    echo preg_replace_callback('/[\x80-\xff]/', function ($c) { return sprintf('\\x%02X', ord($c[0])); }, $shown), "\n";
}
list($status, $stray_shown) = qpdf("--show-object=$stray " . escapeshellarg($path));
echo 'the refused link saved: ', strpos($stray_shown, '/Link') !== false ? 'yes' : 'no', "\n";
$pruned = temp_pdf('geo-pruned');
pdfdoc_save($doc, $pruned, SDFDoc_e_remove_unused);
list($status, $stray_shown) = qpdf("--show-object=$stray " . escapeshellarg($pruned));
echo 'with e_remove_unused: ', strpos($stray_shown, '/Link') !== false ? 'kept' : 'gone', "\n";

echo "-- reopened\n";
$doc2 = new_pdfdoc($path);
$page2 = pdfdoc_getpage($doc2, 1);
echo 'annotations on the page: ', page_getnumannots($page2), "\n";
$get = function ($i) use ($page2) { return page_getannot($page2, $i); };
$l = new_lineannot(annot_getsdfobj($get(0)));
printf("line: %s %s, styles %d %d, leader %s %s %s, caption %s %d %s %s, intent %d\n", pt(lineannot_getstartpoint($l)),
    pt(lineannot_getendpoint($l)), lineannot_getstartstyle($l), lineannot_getendstyle($l),
    num(lineannot_getleaderlinelength($l)), num(lineannot_getleaderlineextensionlength($l)),
    num(lineannot_getleaderlineoffset($l)), var_export(lineannot_getshowcaption($l), true),
    lineannot_getcaptionposition($l), num(lineannot_gettexthoffset($l)), num(lineannot_gettextvoffset($l)),
    lineannot_getintenttype($l));
foreach (array(1 => 'polyline', 2 => 'polygon') as $i => $kind) {
    $p = call_user_func('new_' . $kind, annot_getsdfobj($get($i)));
    echo "$kind: ", polyline_getvertexcount($p), ' vertices';
    for ($v = 0; $v < polyline_getvertexcount($p); ++$v) echo ' ', pt(polyline_getvertex($p, $v));
    printf(", intent %d, start %s, end %s, styles %d %d\n", polyline_getintentname($p), pt(lineannot_getstartpoint($p)),
        pt(lineannot_getendpoint($p)), lineannot_getstartstyle($p), lineannot_getendstyle($p));
}
$ci = new_circle(annot_getsdfobj($get(3)));
$ic = markup_getinteriorcolor($ci);
printf("circle: interior %d components, blue %s\n", markup_getinteriorcolorcompnum($ci), colorpt_get($ic, 2));
$sq = new_square(annot_getsdfobj($get(4)));
$rd = markup_getpadding($sq);
printf("square: padding %s\n", rect_getx1($rd));
echo 'watermark: type ', annot_gettype(new_watermark(annot_getsdfobj($get(5)))), "\n";
$ink = new_ink(annot_getsdfobj($get(6)));
echo 'ink: ', ink_getpathcount($ink), ' paths';
for ($p = 0; $p < ink_getpathcount($ink); ++$p) {
    echo ' [';
    for ($i = 0; $i < ink_getpointcount($ink, $p); ++$i) echo ($i ? ' ' : ''), pt(ink_getpoint($ink, $p, $i));
    echo ']';
}
echo "\n";
$f = new_freetext(annot_getsdfobj($get(7)));
$lc = freetext_getlinecolor($f);
$tc = freetext_gettextcolor($f);
printf("free text: DA %s, quadding %d, callout %s %s %s, intent %d, ending %d, text colour %d (%s %s %s), line colour %d (%s %s %s %s), size %s\n",
    freetext_getdefaultappearance($f), freetext_getquaddingformat($f), pt(freetext_getcalloutlinepoint1($f)),
    pt(freetext_getcalloutlinepoint2($f)), pt(freetext_getcalloutlinepoint3($f)), freetext_getintentname($f),
    freetext_getendingstyle($f), freetext_gettextcolorcompnum($f), colorpt_get($tc, 0), colorpt_get($tc, 1),
    colorpt_get($tc, 2), freetext_getlinecolorcompnum($f), colorpt_get($lc, 0), colorpt_get($lc, 1),
    colorpt_get($lc, 2), colorpt_get($lc, 3), num(freetext_getfontsize($f)));
$m = new_movie(annot_getsdfobj($get(8)));
printf("movie: %s, played %s\n", movie_gettitle($m), var_export(movie_istobeplayed($m), true));
$m2 = new_movie(annot_getsdfobj($get(10)));
printf("movie: %s, played %s\n", movie_gettitle($m2), var_export(movie_istobeplayed($m2), true));
$k = new_link(annot_getsdfobj($get(9)));
$a = link_getaction($k);
printf("link: action type %d, mode %d, %d quadrilaterals, p3 %s\n", action_gettype($a), link_gethighlightingmode($k),
    link_getquadpointcount($k), pt(quadpoint_p3_get(link_getquadpoint($k, 1))));
try { action_execute($a); } catch (Exception $e) { echo 'executing it: ', $e->getMessage(), "\n"; }
link_removeaction($k);
echo 'removed: action valid ', var_export(action_isvalid(link_getaction($k)), true), "\n";
pdfdoc_close($doc2);
attempt('a view after its document closed', function () use ($k) { return link_gethighlightingmode($k); });
unlink($path);
unlink($pruned);
?>
--EXPECTF--
refused
the refused link: Link
qpdf --check status 0
<< /CO [ 3 -2 ] /CP /Top /Cap true /Contents (caption) /F 4 /IT /LineDimension /L [ 20 20 100 50 ] /LE [ /Diamond /RClosedArrow ] /LL -4.5 /LLE 2 /LLO 1.25 /P (page) /Rect [ 10 10 110 60 ] /Subtype /Line /Type /Annot >>
<< /F 4 /IT /PolyLineDimension /LE [ /Butt /OpenArrow ] /P (page) /Rect [ 120 10 200 80 ] /Subtype /PolyLine /Type /Annot /Vertices [ 125 15 150 70 195 20 ] >>
<< /F 4 /IT /PolygonCloud /P (page) /Rect [ 210 10 290 90 ] /Subtype /Polygon /Type /Annot /Vertices [ 215 15 285 15 250 85 ] >>
<< /F 4 /IC [ 0 0 1 ] /P (page) /Rect [ 10 100 60 150 ] /Subtype /Circle /Type /Annot >>
<< /F 4 /P (page) /RD [ 2 2 2 2 ] /Rect [ 70 100 120 150 ] /Subtype /Square /Type /Annot >>
<< /F 4 /P (page) /Rect [ 130 100 180 150 ] /Subtype /Watermark /Type /Annot >>
<< /F 4 /InkList [ [ 195 105 240 145 ] [ 250 105 260 110 285 140 ] ] /P (page) /Rect [ 190 100 290 150 ] /Subtype /Ink /Type /Annot >>
<< /CL [ 150 230 120 200 100 190 ] /Contents (free text) /DA (/Cour 11 Tf 0 0 1 rg 0.1 0.2 0.3 0.4 K) /F 4 /IT /FreeTextCallout /LE /ClosedArrow /P (page) /Q 1 /Rect [ 10 160 140 220 ] /Subtype /FreeText /Type /Annot >>
<< /A false /F 4 /P (page) /Rect [ 150 160 200 210 ] /Subtype /Movie /T (M\xF6vie title) /Type /Annot >>
<< /A (action) /Border [ 0 0 0 ] /F 4 /H /O /P (page) /QuadPoints [ 210 160 290 160 290 220 210 220 210 160 290 160 290 220 210 220 ] /Rect [ 210 160 290 220 ] /Subtype /Link /Type /Annot >>
<< /F 4 /P (page) /Rect [ 150 160 200 210 ] /Subtype /Movie /T <feff03a9002000660069006c006d> /Type /Annot >>
the refused link saved: yes
with e_remove_unused: gone
-- reopened
annotations on the page: 11
line: (20, 20) (100, 50), styles 2 7, leader double -4.5 double 2 double 1.25, caption true 1 double 3 double -2, intent 1
polyline: 3 vertices (125, 15) (150, 70) (195, 20), intent 1, start (125, 15), end (195, 20), styles 5 3
polygon: 3 vertices (215, 15) (285, 15) (250, 85), intent 0, start (215, 15), end (250, 85), styles 9 9
circle: interior 3 components, blue 1
square: padding 2
watermark: type 23
ink: 2 paths [(195, 105) (240, 145)] [(250, 105) (260, 110) (285, 140)]
free text: DA /Cour 11 Tf 0 0 1 rg 0.1 0.2 0.3 0.4 K, quadding 1, callout (150, 230) (120, 200) (100, 190), intent 1, ending 4, text colour 3 (0 0 1), line colour 4 (0.1 0.2 0.3 0.4), size double 11
movie: Mövie title, played false
movie: Ω film, played true
link: action type 5, mode 2, 2 quadrilaterals, p3 (290, 220)
executing it: QVX_Action_Execute: URI action: running it would open a network address, which this core never does
removed: action valid false
a view after its document closed: QVX_LinkAnnotGetHighlightingMode: invalid annotation handle: its document is closed, its dictionary was freed, or the value is no annotation (-3)
