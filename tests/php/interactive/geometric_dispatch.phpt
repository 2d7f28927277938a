--TEST--
Geometric, ink, free-text, movie, watermark and link functions: the bind calls each constructor form makes (the null object, a dictionary, another kind, a boxed handle), polygons through every line and polyline function, the forms the dispatchers pick and the defaults they fill in, indexes converted in place and checked by the core, and a link whose action the core refuses
--INI--
velmora_host.test=1
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
$doc = new_pdfdoc();
$s = pdfdoc_getsdfdoc($doc);
$r = R(10, 10, 60, 40);

echo "-- constructor forms and the bind calls they make\n";
$kinds = array('lineannot', 'polyline', 'polygon', 'circle', 'square', 'watermark', 'ink', 'freetext', 'movie', 'link');
$note = text_create($s, $r);
foreach ($kinds as $kind) {
    $made = call_user_func($kind . '_create', $s, $r);
    $obj = annot_getsdfobj($made);
    $box = annot_mp_annot_get($made);
    $forms = array(
        '()' => function () use ($kind) { return call_user_func('new_' . $kind); },
        '(Obj)' => function () use ($kind, $obj) { return call_user_func('new_' . $kind, $obj); },
        '(note)' => function () use ($kind, $note) { return call_user_func('new_' . $kind, $note); },
        '(box)' => function () use ($kind, $box) { return call_user_func('new_' . $kind, $box); },
    );
    foreach ($forms as $form => $call) {
        $made_now = null;
        $log = calls(function () use ($call, &$made_now) { $made_now = $call(); });
        printf("new_%s%s: %s, owned %d: %s\n", $kind, $form, get_resource_type($made_now),
            swig_VelmoraPHP_get_newobject($made_now), $log === '' ? '(no call)' : $log);
    }
    echo "  ", $kind, "_create: ", calls(function () use ($kind, $s, $r) { call_user_func($kind . '_create', $s, $r); }), "\n";
}
$none = new_lineannot();
attempt('a bound null: its start point', function () use ($none) { return pt(lineannot_getstartpoint($none)); });
$as_line = new_lineannot(annot_getsdfobj($note));
attempt('a note bound as a line: its start point', function () use ($as_line) { return pt(lineannot_getstartpoint($as_line)); });
attempt('a note bound as a link: its mode', function () use ($s, $note) { return link_gethighlightingmode(new_link($note)); });

echo "-- polygons reach every line and polyline function; polylines and lines differ\n";
$pg = polygon_create($s, $r);
attempt('polygon start on no vertices', function () use ($pg) { return pt(lineannot_getstartpoint($pg)); });
lineannot_setstartpoint($pg, P(1, 2));
lineannot_setendpoint($pg, P(3, 4));
lineannot_setendpoint($pg, P(5, 6));
echo 'vertices after start, end, end: ', polyline_getvertexcount($pg), ': ';
for ($i = 0; $i < polyline_getvertexcount($pg); ++$i) echo pt(polyline_getvertex($pg, $i)), ' ';
echo "\n";
lineannot_setstartstyle($pg, LineAnnot_e_ClosedArrow);
lineannot_setleaderlinelength($pg, 5);
lineannot_setshowcaption($pg, "0");
echo 'polygon start style ', lineannot_getstartstyle($pg), ', end style ', lineannot_getendstyle($pg),
    ', leader ', num(lineannot_getleaderlinelength($pg)), ', caption ',
    var_export(lineannot_getshowcaption($pg), true), "\n";
polyline_setintentname($pg, PolyLine_e_PolygonCloud);
echo 'cloud intent: polyline ', polyline_getintentname($pg), ', line ', lineannot_getintenttype($pg);
lineannot_setintenttype($pg, LineAnnot_e_null);
echo '; after the line intent e_null: polyline ', polyline_getintentname($pg), "\n";
$pl = polyline_create($s, $r);
attempt('polyline intent 7', function () use ($pl) { return polyline_setintentname($pl, 7); });
attempt('polyline intent e_Unknown', function () use ($pl) { return polyline_setintentname($pl, PolyLine_e_Unknown); });
attempt('line calls on a circle dictionary', function () use ($s, $r) {
    return lineannot_getstartstyle(new_lineannot(annot_getsdfobj(circle_create($s, $r)))); });
attempt('polyline calls on a line dictionary', function () use ($s, $r) {
    return polyline_getvertexcount(new_polyline(annot_getsdfobj(lineannot_create($s, $r)))); });
attempt('ink calls on a link dictionary', function () use ($s, $r) {
    return ink_getpathcount(new_ink(annot_getsdfobj(link_create($s, $r)))); });

echo "-- indexes converted in place, then checked by the core\n";
polyline_setvertex($pl, 0, P(1, 1));
polyline_setvertex($pl, "1", P(2, 2));
polyline_setvertex($pl, 2.7, P(3, 3));
echo 'vertex "1": ', pt(polyline_getvertex($pl, "1")), ', vertex 2.7: ', pt(polyline_getvertex($pl, 2.7)), "\n";
attempt('vertex 5 of 3', function () use ($pl) { return polyline_setvertex($pl, 5, P(0, 0)); });
attempt('vertex 3 read', function () use ($pl) { return polyline_getvertex($pl, 3); });
attempt('vertex -1', function () use ($pl) { return polyline_getvertex($pl, -1); });
$ink = ink_create($s, $r);
attempt('ink_setpoint($i, -1, 0, $p)', function () use ($ink) { return ink_setpoint($ink, -1, 0, P(0, 0)); });
attempt('ink_getpointcount($i, -1)', function () use ($ink) { return ink_getpointcount($ink, -1); });
attempt('a new path at point 1', function () use ($ink) { return ink_setpoint($ink, 0, 1, P(0, 0)); });
ink_setpoint($ink, 0, 0, P(1, 1));
ink_setpoint($ink, "0", "1", P(2, 2));
ink_setpoint($ink, 1.9, 0, P(3, 3));
echo 'paths ', ink_getpathcount($ink), ', points ', ink_getpointcount($ink, 0), ' and ', ink_getpointcount($ink, 1),
    ', point 0/1 ', pt(ink_getpoint($ink, 0, 1)), "\n";
attempt('point 3 of 2', function () use ($ink) { return ink_setpoint($ink, 0, 3, P(0, 0)); });
attempt('path 3 of 2', function () use ($ink) { return ink_setpoint($ink, 3, 0, P(0, 0)); });
attempt('point -1 of path 0', function () use ($ink) { return ink_getpoint($ink, 0, -1); });
$k = link_create($s, $r);
link_setquadpoint($k, "0", new_quadpoint());
attempt('quadrilateral 2 of 1', function () use ($k) { return link_setquadpoint($k, 2, new_quadpoint()); });
attempt('quadrilateral -1', function () use ($k) { return link_getquadpoint($k, -1); });

echo "-- values outside the tables\n";
$l = lineannot_create($s, $r);
$f = freetext_create($s, $r);
$cases = array(
    'start style 42' => function () use ($l) { lineannot_setstartstyle($l, 42); },
    'end style e_Unknown' => function () use ($l) { lineannot_setendstyle($l, LineAnnot_e_Unknown); },
    'line intent 3' => function () use ($l) { lineannot_setintenttype($l, 3); },
    'caption position 2' => function () use ($l) { lineannot_setcaptionposition($l, 2); },
    'leader extension -1' => function () use ($l) { lineannot_setleaderlineextensionlength($l, -1); },
    'leader offset -0.5' => function () use ($l) { lineannot_setleaderlineoffset($l, -0.5); },
    'leader length NAN' => function () use ($l) { lineannot_setleaderlinelength($l, NAN); },
    'caption offset INF' => function () use ($l) { lineannot_settexthoffset($l, INF); },
    'start point NAN' => function () use ($l) { lineannot_setstartpoint($l, P(NAN, 0)); },
    'mode 4' => function () use ($k) { link_sethighlightingmode($k, 4); },
    'quadding 3' => function () use ($f) { freetext_setquaddingformat($f, 3); },
    'free-text intent e_Unknown' => function () use ($f) { freetext_setintentname($f, FreeText_e_Unknown); },
    'free-text ending 10' => function () use ($f) { freetext_setendingstyle($f, 10); },
    'free-text ending ""' => function () use ($f) { freetext_setendingstyle($f, ''); },
    'font size -1' => function () use ($f) { freetext_setfontsize($f, -1); },
    'text colour of 2 components' => function () use ($f) { freetext_settextcolor($f, new_colorpt(), 2); },
    'erase width -1' => function () use ($ink) { ink_erase($ink, P(0, 0), P(1, 1), -1); },
    'callout point INF' => function () use ($f) { freetext_setcalloutlinepoints($f, P(INF, 0), P(0, 0)); },
);
foreach ($cases as $what => $call) attempt($what, $call);
echo 'nothing written: ', lineannot_getstartstyle($l), ' ', lineannot_getintenttype($l), ' ',
    num(lineannot_getleaderlineextensionlength($l)), ' ', freetext_getquaddingformat($f), ' ',
    freetext_getdefaultappearance($f), "\n";

echo "-- free-text dispatchers and conversions\n";
freetext_setintentname($f, FreeText_e_FreeTextCallout);
echo 'intent 1: ', freetext_getintentname($f);
freetext_setintentname($f);
echo ', then the shorter form: ', freetext_getintentname($f), "\n";
freetext_setendingstyle($f, LineAnnot_e_OpenArrow);
echo 'ending by value: ', freetext_getendingstyle($f);
freetext_setendingstyle($f, 'Circle');
echo ', by name Circle: ', freetext_getendingstyle($f);
freetext_setendingstyle($f, 'Wavy');
echo ', by name Wavy: ', freetext_getendingstyle($f), "\n";
freetext_setcalloutlinepoints($f, P(1, 2), P(3, 4), P(5, 6));
freetext_setcalloutlinepoints($f, P(7, 8), P(9, 10));
echo 'two-point callout after a three-point one: ', pt(freetext_getcalloutlinepoint1($f)), ' ',
    pt(freetext_getcalloutlinepoint2($f)), ' ', pt(freetext_getcalloutlinepoint3($f)), "\n";
echo 'each point read is one core call: ', calls(function () use ($f) { freetext_getcalloutlinepoint2($f); }), "\n";
freetext_setdefaultappearance($f, 12);
echo 'appearance from 12: ', var_export(freetext_getdefaultappearance($f), true);
freetext_setdefaultappearance($f, null);
echo ', from null: ', var_export(freetext_getdefaultappearance($f), true), "\n";
freetext_setfontsize($f, 12);
echo 'font size 12 on an empty /DA: ', num(freetext_getfontsize($f)), ' ', freetext_getdefaultappearance($f), "\n";
echo 'colour count and colour: one core call each: ',
    calls(function () use ($f) { freetext_gettextcolorcompnum($f); freetext_gettextcolor($f); }), "\n";
echo "-- movies\n";
$m = movie_create($s, $r);
echo 'played when new: ', var_export(movie_istobeplayed($m), true);
movie_settobeplayed($m, false);
echo ', after false: ', var_export(movie_istobeplayed($m), true);
movie_settobeplayed($m);
echo ', after the shorter form: ', var_export(movie_istobeplayed($m), true), "\n";
movie_settitle($m, 5);
echo 'title 5: ', var_export(movie_gettitle($m), true);
movie_settitle($m, null);
echo ', null: ', var_export(movie_gettitle($m), true);
movie_settitle($m, "cut\0here");
echo ', with a zero byte: ', var_export(movie_gettitle($m), true), "\n";

echo "-- links and their actions\n";
$uri = action_createuri($s, 'http://example.org/');
$k = link_create($s, $r);
$none = link_getaction($k);
echo 'no action: ', get_resource_type($none), ' valid ', var_export(action_isvalid($none), true), "\n";
echo 'link_create with an action calls: ', calls(function () use ($s, $r, $uri) { link_create($s, $r, $uri); }), "\n";
$pages_before = sdfdoc_xrefsize($s);
velmora_test_fail_next('QVX_LinkAnnotSetAction', 'the action is refused');
attempt('link_create with the action refused', function () use ($s, $r, $uri) { return link_create($s, $r, $uri); });
echo 'objects made by it: ', sdfdoc_xrefsize($s) - $pages_before, "\n";
$other = new_pdfdoc();
$foreign = action_createuri(pdfdoc_getsdfdoc($other), 'http://example.org/');
attempt('an action of another document', function () use ($k, $foreign) { return link_setaction($k, $foreign); });
link_sethighlightingmode($k, "2");
echo 'mode "2": ', link_gethighlightingmode($k);
link_sethighlightingmode($k, Link_e_push);
echo ', e_push: ', link_gethighlightingmode($k), "\n";
--EXPECTF--
-- constructor forms and the bind calls they make
new_lineannot(): _p_korvane__PDF__Annots__LineAnnot, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj
new_lineannot(Obj): _p_korvane__PDF__Annots__LineAnnot, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj
new_lineannot(note): _p_korvane__PDF__Annots__LineAnnot, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj
new_lineannot(box): _p_korvane__PDF__Annots__LineAnnot, owned 1: (no call)
  lineannot_create: LineAnnotCreate AnnotCopy
new_polyline(): _p_korvane__PDF__Annots__PolyLine, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj PolyLineAnnotCreateFromObj
new_polyline(Obj): _p_korvane__PDF__Annots__PolyLine, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj PolyLineAnnotCreateFromObj
new_polyline(note): _p_korvane__PDF__Annots__PolyLine, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj
new_polyline(box): _p_korvane__PDF__Annots__PolyLine, owned 1: (no call)
  polyline_create: PolyLineAnnotCreate AnnotCopy
new_polygon(): _p_korvane__PDF__Annots__Polygon, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj PolyLineAnnotCreateFromObj PolygonAnnotCreateFromObj
new_polygon(Obj): _p_korvane__PDF__Annots__Polygon, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj PolyLineAnnotCreateFromObj PolygonAnnotCreateFromObj
new_polygon(note): _p_korvane__PDF__Annots__Polygon, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj LineAnnotCreateFromObj PolyLineAnnotCreateFromObj
new_polygon(box): _p_korvane__PDF__Annots__Polygon, owned 1: (no call)
  polygon_create: PolygonAnnotCreate AnnotCopy
new_circle(): _p_korvane__PDF__Annots__Circle, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj CircleAnnotCreateFromObj
new_circle(Obj): _p_korvane__PDF__Annots__Circle, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj CircleAnnotCreateFromObj
new_circle(note): _p_korvane__PDF__Annots__Circle, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj
new_circle(box): _p_korvane__PDF__Annots__Circle, owned 1: (no call)
  circle_create: CircleAnnotCreate AnnotCopy
new_square(): _p_korvane__PDF__Annots__Square, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj SquareAnnotCreateFromObj
new_square(Obj): _p_korvane__PDF__Annots__Square, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj SquareAnnotCreateFromObj
new_square(note): _p_korvane__PDF__Annots__Square, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj
new_square(box): _p_korvane__PDF__Annots__Square, owned 1: (no call)
  square_create: SquareAnnotCreate AnnotCopy
new_watermark(): _p_korvane__PDF__Annots__Watermark, owned 1: AnnotCreateFromObj WatermarkAnnotCreateFromObj
new_watermark(Obj): _p_korvane__PDF__Annots__Watermark, owned 1: AnnotCreateFromObj WatermarkAnnotCreateFromObj
new_watermark(note): _p_korvane__PDF__Annots__Watermark, owned 1: AnnotGetSDFObj AnnotCreateFromObj
new_watermark(box): _p_korvane__PDF__Annots__Watermark, owned 1: (no call)
  watermark_create: WatermarkAnnotCreate AnnotCopy
new_ink(): _p_korvane__PDF__Annots__Ink, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj InkAnnotCreateFromObj
new_ink(Obj): _p_korvane__PDF__Annots__Ink, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj InkAnnotCreateFromObj
new_ink(note): _p_korvane__PDF__Annots__Ink, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj
new_ink(box): _p_korvane__PDF__Annots__Ink, owned 1: (no call)
  ink_create: InkAnnotCreate AnnotCopy
new_freetext(): _p_korvane__PDF__Annots__FreeText, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj FreeTextAnnotCreateFromObj
new_freetext(Obj): _p_korvane__PDF__Annots__FreeText, owned 1: AnnotCreateFromObj MarkupAnnotCreateFromObj FreeTextAnnotCreateFromObj
new_freetext(note): _p_korvane__PDF__Annots__FreeText, owned 1: AnnotGetSDFObj AnnotCreateFromObj MarkupAnnotCreateFromObj
new_freetext(box): _p_korvane__PDF__Annots__FreeText, owned 1: (no call)
  freetext_create: FreeTextAnnotCreate AnnotCopy
new_movie(): _p_korvane__PDF__Annots__Movie, owned 1: AnnotCreateFromObj MovieAnnotCreateFromObj
new_movie(Obj): _p_korvane__PDF__Annots__Movie, owned 1: AnnotCreateFromObj MovieAnnotCreateFromObj
new_movie(note): _p_korvane__PDF__Annots__Movie, owned 1: AnnotGetSDFObj AnnotCreateFromObj
new_movie(box): _p_korvane__PDF__Annots__Movie, owned 1: (no call)
  movie_create: MovieAnnotCreate AnnotCopy
new_link(): _p_korvane__PDF__Annots__Link, owned 1: AnnotCreateFromObj LinkAnnotCreateFromObj
new_link(Obj): _p_korvane__PDF__Annots__Link, owned 1: AnnotCreateFromObj LinkAnnotCreateFromObj
new_link(note): _p_korvane__PDF__Annots__Link, owned 1: AnnotGetSDFObj AnnotCreateFromObj
new_link(box): _p_korvane__PDF__Annots__Link, owned 1: (no call)
  link_create: LinkAnnotCreate AnnotCopy
a bound null: its start point: QVX_LineAnnotGetStartPoint: the annotation is the null annotation (bound to the null object) (-3)
a note bound as a line: its start point: QVX_LineAnnotGetStartPoint: the annotation is a Text annotation, not a Line, PolyLine or Polygon annotation (-3)
a note bound as a link: its mode: QVX_LinkAnnotGetHighlightingMode: the annotation is a Text annotation, not a Link annotation (-3)
-- polygons reach every line and polyline function; polylines and lines differ
polygon start on no vertices: '(0, 0)'
vertices after start, end, end: 2: (1, 2) (5, 6) 
polygon start style 4, end style 9, leader double 5, caption false
cloud intent: polyline 0, line 2; after the line intent e_null: polyline 3
polyline intent 7: QVX_PolyLineAnnotSetIntentName: polyline intent 7 is none of 0 (PolygonCloud), 1 (PolyLineDimension), 2 (PolygonDimension) (-3)
polyline intent e_Unknown: QVX_PolyLineAnnotSetIntentName: polyline intent 3 is none of 0 (PolygonCloud), 1 (PolyLineDimension), 2 (PolygonDimension) (-3)
line calls on a circle dictionary: QVX_LineAnnotGetStartStyle: the annotation is a Circle annotation, not a Line, PolyLine or Polygon annotation (-3)
polyline calls on a line dictionary: QVX_PolyLineAnnotGetVertexCount: the annotation is a Line annotation, not a PolyLine or Polygon annotation (-3)
ink calls on a link dictionary: QVX_InkAnnotGetPathCount: the annotation is a Link annotation, not an Ink annotation (-3)
-- indexes converted in place, then checked by the core
vertex "1": (2, 2), vertex 2.7: (3, 3)
vertex 5 of 3: QVX_PolyLineAnnotSetVertex: vertex 5 is past the 3 vertices of /Vertices (the count appends) (-3)
vertex 3 read: QVX_PolyLineAnnotGetVertex: vertex 3 is outside the 3 vertices of /Vertices (-3)
vertex -1: QVX_PolyLineAnnotGetVertex: vertex -1 is outside the 3 vertices of /Vertices (-3)
ink_setpoint($i, -1, 0, $p): QVX_InkAnnotSetPoint: path 4294967295 is past the 0 paths of /InkList (the count appends) (-3)
ink_getpointcount($i, -1): QVX_InkAnnotGetPointCount: path 4294967295 is outside the 0 paths of /InkList (-3)
a new path at point 1: QVX_InkAnnotSetPoint: point 1 of the new path 0: a new path begins at point 0 (-3)
paths 2, points 2 and 1, point 0/1 (2, 2)
point 3 of 2: QVX_InkAnnotSetPoint: point 3 is past the 2 points of path 0 (the count appends) (-3)
path 3 of 2: QVX_InkAnnotSetPoint: path 3 is past the 2 paths of /InkList (the count appends) (-3)
point -1 of path 0: QVX_InkAnnotGetPoint: point 4294967295 is outside the 2 points of path 0 (-3)
quadrilateral 2 of 1: QVX_LinkAnnotSetQuadPoint: quadrilateral 2 is past the 1 quadrilaterals of /QuadPoints (the count appends) (-3)
quadrilateral -1: QVX_LinkAnnotGetQuadPoint: quadrilateral -1 is outside the 1 quadrilaterals of /QuadPoints (-3)
-- values outside the tables
start style 42: QVX_LineAnnotSetStartStyle: ending style 42 is none of 0 (Square) to 9 (None) (-3)
end style e_Unknown: QVX_LineAnnotSetEndStyle: ending style 10 is none of 0 (Square) to 9 (None) (-3)
line intent 3: QVX_LineAnnotSetIntentType: line intent 3 is none of 0 (LineArrow), 1 (LineDimension), 2 (none) (-3)
caption position 2: QVX_LineAnnotSetCapPos: caption position 2 is none of 0 (Inline), 1 (Top) (-3)
leader extension -1: QVX_LineAnnotSetLeaderLineExtensionLength: the leader line extension -1 is negative (-3)
leader offset -0.5: QVX_LineAnnotSetLeaderLineOffset: the leader line offset -0.5 is negative (-3)
leader length NAN: QVX_LineAnnotSetLeaderLineLength: the leader line length nan is not a finite number (-3)
caption offset INF: QVX_LineAnnotSetTextHOffset: the horizontal caption offset inf is not a finite number (-3)
start point NAN: QVX_LineAnnotSetStartPoint: the x coordinate nan is not a finite number (-3)
mode 4: QVX_LinkAnnotSetHighlightingMode: highlighting mode 4 is none of 0 (none), 1 (invert), 2 (outline), 3 (push) (-3)
quadding 3: QVX_FreeTextAnnotSetQuaddingFormat: quadding 3 is none of 0 (left), 1 (centred), 2 (right) (-3)
free-text intent e_Unknown: QVX_FreeTextAnnotSetIntentName: free-text intent 3 is none of 0 (FreeText), 1 (FreeTextCallout), 2 (FreeTextTypeWriter) (-3)
free-text ending 10: QVX_FreeTextAnnotSetEndingStyle: ending style 10 is none of 0 (Square) to 9 (None) (-3)
free-text ending "": QVX_FreeTextAnnotSetEndingStyleName: the empty name is no ending (-3)
font size -1: QVX_FreeTextAnnotSetFontSize: the font size -1 is negative (-3)
text colour of 2 components: QVX_FreeTextAnnotSetTextColor: a colour of 2 components: colours have 0, 1, 3 or 4 (-3)
erase width -1: QVX_InkAnnotErase: the erase width -1 is negative (-3)
callout point INF: QVX_FreeTextAnnotSetCalloutLinePointsTwo: a coordinate is not a finite number (-3)
nothing written: 9 2 double 0 0 /Helv 12 Tf 0 g
-- free-text dispatchers and conversions
intent 1: 1, then the shorter form: 0
ending by value: 3, by name Circle: 1, by name Wavy: 10
two-point callout after a three-point one: (7, 8) (9, 10) (0, 0)
each point read is one core call: FreeTextAnnotGetCalloutLinePoints
appearance from 12: '12', from null: ''
font size 12 on an empty /DA: double 12 /Helv 12 Tf
colour count and colour: one core call each: FreeTextAnnotGetTextColor FreeTextAnnotGetTextColor
-- movies
played when new: true, after false: false, after the shorter form: true
title 5: '5', null: '', with a zero byte: 'cut'
-- links and their actions
no action: _p_korvane__PDF__Action valid false
link_create with an action calls: LinkAnnotCreate LinkAnnotSetAction AnnotCopy
link_create with the action refused: the action is refused (-3)
objects made by it: 1
an action of another document: QVX_LinkAnnotSetAction: the action belongs to another document (-3)
mode "2": 2, e_push: 3
