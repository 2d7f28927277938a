--TEST--
Hand-written files with broken entries: odd /Vertices, /InkList holding a number, /QuadPoints of 12 numbers or a string, /CL of 5, /LE a lone or unknown name, /H /X, a /DA that does not tokenise, a reference loop in /InkList, references in the arrays, a polygon of a million vertices (count and last vertex at once, drawing refused): values or core errors, never a crash
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
$path = temp_pdf('geo-bad');
$base = '/Type /Annot /Rect [0 0 100 100] ';
handwritten_pdf($path, array(
    '<< ' . $base . '/Subtype /PolyLine /Vertices [1 2 3 4 5] >>',                       // 4
    '<< ' . $base . '/Subtype /Ink /InkList [[1 2 3 4] 7 [5 6]] >>',                     // 5
    '<< ' . $base . '/Subtype /Link /QuadPoints [1 2 3 4 5 6 7 8 9 10 11 12] /H /X >>', // 6
    '<< ' . $base . '/Subtype /Link /QuadPoints (eight numbers) >>',                     // 7
    '<< ' . $base . '/Subtype /FreeText /CL [1 2 3 4 5] /LE /Wavy /DA (/Helv 12 Tf \\(unclosed) >>', // 8
    '<< ' . $base . '/Subtype /Line /LE /OpenArrow /L [1 2 3] >>',                       // 9
    '<< ' . $base . '/Subtype /Ink /InkList 15 0 R >>',                                  // 10
    '<< ' . $base . '/Subtype /Polygon /Vertices [16 0 R 2 x 4] >>',                      // 11
    '<< ' . $base . '/Subtype /Line /LE [/Circle /Wavy] /L [0 0 10 10] >>',              // 12
    '<< ' . $base . '/Subtype /Polygon /Vertices [' . str_repeat('1 2 ', 999999) . '7 8] >>', // 13
    '<< ' . $base . '/Subtype /FreeText /LE [/Slash /Circle] /DA <2f48656c76203132205466203120302030207267> >>', // 14
), array(
    '[15 0 R [1 1 2 2]]',                                                                 // 15
    '1.5',                                                                                // 16
));
$doc = new_pdfdoc($path);
$page = pdfdoc_getpage($doc, 1);
$get = function ($i) use ($page) { return annot_getsdfobj(page_getannot($page, $i)); };

echo "-- odd /Vertices: the last number ignored, overwritten by an append\n";
$pl = new_polyline($get(0));
echo 'count ', polyline_getvertexcount($pl), ', end ', pt(lineannot_getendpoint($pl)), "\n";
polyline_setvertex($pl, 2, P(9, 9));
echo 'after the append: ', polyline_getvertexcount($pl), ' ', pt(polyline_getvertex($pl, 2)), ' ',
    obj_size(obj_findobj($get(0), 'Vertices')), " numbers\n";

echo "-- /InkList holding a number\n";
$ink = new_ink($get(1));
echo 'paths ', ink_getpathcount($ink), ', path 0 points ', ink_getpointcount($ink, 0), ', path 2 point 0 ', pt(ink_getpoint($ink, 2, 0)), "\n";
attempt('path 1 points', function () use ($ink) { return ink_getpointcount($ink, 1); });
attempt('a point set on path 1', function () use ($ink) { return ink_setpoint($ink, 1, 0, P(0, 0)); });
attempt('erase', function () use ($ink) { return ink_erase($ink, P(0, 0), P(1, 1), 1.0); });
attempt('refresh', function () use ($ink) { return annot_refreshappearance($ink); });

echo "-- /QuadPoints of 12 numbers and a string, /H /X\n";
$k = new_link($get(2));
echo 'quadrilaterals ', link_getquadpointcount($k), ', mode ', link_gethighlightingmode($k), "\n";
link_setquadpoint($k, 1, new_quadpoint());
echo 'after an append: ', link_getquadpointcount($k), ' (', obj_size(obj_findobj($get(2), 'QuadPoints')), " numbers)\n";
$k2 = new_link($get(3));
echo 'a string: quadrilaterals ', link_getquadpointcount($k2), "\n";
attempt('its quadrilateral 0', function () use ($k2) { return link_getquadpoint($k2, 0); });

echo "-- /CL of 5, /LE /Wavy, an untokenisable /DA\n";
$f = new_freetext($get(4));
echo 'callout ', pt(freetext_getcalloutlinepoint1($f)), ' ', pt(freetext_getcalloutlinepoint3($f)),
    ', ending ', freetext_getendingstyle($f), ', DA ', var_export(freetext_getdefaultappearance($f), true), "\n";
attempt('font size', function () use ($f) { return freetext_getfontsize($f); });
attempt('text colour count', function () use ($f) { return freetext_gettextcolorcompnum($f); });
attempt('set the font size', function () use ($f) { return freetext_setfontsize($f, 10); });
attempt('refresh', function () use ($f) { return annot_refreshappearance($f); });
$f2 = new_freetext($get(10));
echo 'an /LE array: ending ', freetext_getendingstyle($f2), ', DA bytes ', var_export(freetext_getdefaultappearance($f2), true),
    ', colour count ', freetext_gettextcolorcompnum($f2), "\n";

echo "-- /LE a lone name, /L of three numbers\n";
$l = new_lineannot($get(5));
echo 'styles ', lineannot_getstartstyle($l), ' ', lineannot_getendstyle($l), ', points ', pt(lineannot_getstartpoint($l)),
    ' ', pt(lineannot_getendpoint($l)), "\n";
$l2 = new_lineannot($get(8));
echo 'an unknown end name: ', lineannot_getstartstyle($l2), ' ', lineannot_getendstyle($l2), "\n";
lineannot_setstartstyle($l2, LineAnnot_e_Square);
echo 'setting the start keeps the end: ', obj_getname(obj_getat(obj_findobj($get(8), 'LE'), 1)), "\n";

echo "-- a reference loop in /InkList\n";
$loop = new_ink($get(6));
echo 'paths ', ink_getpathcount($loop), ', path 1 points ', ink_getpointcount($loop, 1), "\n";
attempt('path 0 point 0', function () use ($loop) { return ink_getpoint($loop, 0, 0); });
attempt('refresh', function () use ($loop) { return annot_refreshappearance($loop); });

echo "-- references and names among the vertices\n";
$pg = new_polygon($get(7));
echo 'count ', polyline_getvertexcount($pg), ', vertex 0 ', pt(polyline_getvertex($pg, 0)), "\n";
attempt('vertex 1', function () use ($pg) { return polyline_getvertex($pg, 1); });

echo "-- a million vertices\n";
$big = new_polygon($get(9));
echo 'count ', polyline_getvertexcount($big), ', last ', pt(polyline_getvertex($big, polyline_getvertexcount($big) - 1)),
    ', end point ', pt(lineannot_getendpoint($big)), "\n";
attempt('refresh', function () use ($big) { return annot_refreshappearance($big); });
echo 'no appearance written: ', var_export(obj_findobj($get(9), 'AP'), true), "\n";
unlink($path);
?>
--EXPECTF--
-- odd /Vertices: the last number ignored, overwritten by an append
count 2, end (3, 4)
after the append: 3 (9, 9) 6 numbers
-- /InkList holding a number
paths 3, path 0 points 2, path 2 point 0 (5, 6)
path 1 points: QVX_InkAnnotGetPointCount: path 1 of /InkList is no array (-3)
a point set on path 1: QVX_InkAnnotSetPoint: path 1 of /InkList is no array (-3)
erase: QVX_InkAnnotErase: path 1 of /InkList is no array (-3)
refresh: QVX_AnnotRefreshAppearance: path 1 of /InkList is no array (-3)
-- /QuadPoints of 12 numbers and a string, /H /X
quadrilaterals 1, mode 1
after an append: 2 (16 numbers)
a string: quadrilaterals 0
its quadrilateral 0: QVX_LinkAnnotGetQuadPoint: quadrilateral 0 is outside the 0 quadrilaterals of /QuadPoints (-3)
-- /CL of 5, /LE /Wavy, an untokenisable /DA
callout (0, 0) (0, 0), ending 10, DA '/Helv 12 Tf (unclosed'
font size: QVX_FreeTextAnnotGetFontSize: the default appearance (/DA) does not read as content operators (-3)
text colour count: QVX_FreeTextAnnotGetTextColor: the default appearance (/DA) does not read as content operators (-3)
set the font size: QVX_FreeTextAnnotSetFontSize: the default appearance (/DA) does not read as content operators (-3)
refresh: QVX_AnnotRefreshAppearance: the default appearance (/DA) does not read as content operators (-3)
an /LE array: ending 8, DA bytes '/Helv 12 Tf 1 0 0 rg', colour count 3
-- /LE a lone name, /L of three numbers
styles 9 9, points (0, 0) (0, 0)
an unknown end name: 1 10
setting the start keeps the end: Wavy
-- a reference loop in /InkList
paths 2, path 1 points 2
path 0 point 0: QVX_InkAnnotGetPoint: path 0: point 0 holds something that is no number (-3)
refresh: QVX_AnnotRefreshAppearance: path 0: point 0 holds something that is no number (-3)
-- references and names among the vertices
count 2, vertex 0 (1.5, 2)
vertex 1: QVX_PolyLineAnnotGetVertex: vertex 1 holds something that is no number (-3)
-- a million vertices
count 1000000, last (7, 8), end point (7, 8)
refresh: QVX_AnnotRefreshAppearance: the appearance would draw 1000000 points, more than the 100000 one appearance may hold (-3)
no appearance written: NULL
