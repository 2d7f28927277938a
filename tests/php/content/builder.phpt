--TEST--
element builder: the Part's binding cases, built content written and read back (images, shadings, forms of pages, groups, text marks, paths with arcs and ellipses), the builder's state, core errors and lifetimes
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
function attempt($label, $f) {
    try { $r = $f(); echo "$label: ", is_string($r) ? $r : var_export($r, true), "\n"; }
    catch (Exception $e) { echo "$label: exception ", $e->getCode(), ' ', $e->getMessage(), "\n"; }
}
function rounded($e) {
    $d = element_getpathdata($e);
    $ops = array();
    $bytes = pathdata_getoperators($d);
    for ($i = 0; $i < strlen($bytes); $i++) $ops[] = ord($bytes[$i]);
    $pts = array();
    foreach (pathdata_getpoints($d) as $v) $pts[] = round($v, 4) + 0;
    return 'ops ' . implode(',', $ops) . ' pts ' . implode(',', $pts);
}

$doc = content_doc('0 0 m 300 400 l S', '',
    array(5 => array('<< /Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 >>', "\x00\x40\x80\xc0\xff\x10"),
          6 => '<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /BBox [0 0 9 9] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>',
          7 => array('<< /Type /XObject /Subtype /Form /BBox [0 0 5 5] >>', '0 0 5 5 re f')));
$sdf = pdfdoc_getsdfdoc($doc);
$page = pdfdoc_getpage($doc, 1);
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, new_rect(0.0, 0.0, 100.0, 100.0)));
$b = new_elementbuilder();
$image = new_image(sdfdoc_getobj($sdf, 5));

echo "-- the Part's binding cases\n";
attempt('an image and four floats', function () use ($b, $image) {
    return content_describe(elementbuilder_createimage($b, $image, 10.0, 20.0, 30.0, 40.0));
});
attempt('an image', function () use ($b, $image) { return content_describe(elementbuilder_createimage($b, $image)); });
attempt('an image and a matrix', function () use ($b, $image) {
    return content_describe(elementbuilder_createimage($b, $image, new_matrix2d(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)));
});
attempt('a rectangle of integers', function () use ($b) { return content_describe(elementbuilder_createrect($b, 1, 2, 3, 4)); });
attempt('a path of no numbers and no operators', function () use ($b) {
    return rounded(elementbuilder_createpath($b, array(), ''));
});
attempt('a path of six floats', function () use ($b) {
    return rounded(elementbuilder_createpath($b, array(0.0, 0.0, 1.0, 1.0, 2.0, 0.5), "\x01\x02\x02"));
});
attempt('operators holding a zero byte', function () use ($b) {
    return rounded(elementbuilder_createpath($b, array(0.0, 0.0), "\x01\x00"));
});
attempt('a form of a page', function () use ($b, $page) { return content_describe(elementbuilder_createform($b, $page)); });
$cell = elementbuilder_mp_builder_get($b);
$cell2 = elementbuilder_mp_builder_get($b);
var_dump(get_resource_type($cell), $cell !== $cell2);
unset($cell, $cell2);
var_dump(element_gettype(elementbuilder_creategroupbegin($b)) == Element_e_group_begin);

echo "-- paths\n";
echo 'ellipse: ', rounded(elementbuilder_createellipse($b, 10, 20, 4, 2)), "\n";
elementbuilder_pathbegin($b);
elementbuilder_moveto($b, 20, 10);
elementbuilder_arcto($b, 0.0, 0.0, 20.0, 20.0, 0.0, 90.0);
elementbuilder_arcto($b, 0.0, 0.0, 20.0, 20.0, 180.0, -180.0);
echo 'box arcs: ', rounded(elementbuilder_pathend($b)), "\n";
elementbuilder_pathbegin($b);
elementbuilder_moveto($b, 0, 0);
elementbuilder_arcto($b, 10.0, 10.0, 0.0, false, true, 10.0, 10.0);
elementbuilder_arcto($b, 5.0, 5.0, 0.0, true, false, 20.0, 0.0);
elementbuilder_arcto($b, 0.0, 5.0, 0.0, false, false, 30.0, 0.0);
echo 'svg arcs: ', rounded(elementbuilder_pathend($b)), "\n";
elementbuilder_pathbegin($b);
elementbuilder_rect($b, 1, 2, 3, 4);
elementbuilder_lineto($b, 5, 5);
elementbuilder_curveto($b, 6, 6, 7, 7, 8, 8);
elementbuilder_closepath($b);
elementbuilder_ellipse($b, 0, 0, 1, 1);
$segments = elementbuilder_pathend($b);
echo 'segments: ', rounded($segments), ' filled ', var_export(element_isfilled($segments), true), ' stroked ',
    var_export(element_isstroked($segments), true), ' clip ', var_export(element_isclippingpath($segments), true),
    ' nonzero ', var_export(element_iswindingfill($segments), true), "\n";

echo "-- built content written and read back\n";
$other = new_pdfdoc();
pdfdoc_pagepushback($other, pdfdoc_pagecreate($other));
$w = new_elementwriter();
$target = pdfdoc_getpage($doc, 2);
elementwriter_begin($w, $target, ElementWriter_e_replacement);
$built = array(
    elementbuilder_creategroupbegin($b),
    elementbuilder_createimage($b, $image, 10.0, 20.0, 30.0, 40.0),
    elementbuilder_createimage($b, $image),
    elementbuilder_createshading($b, new_shading(sdfdoc_getobj($sdf, 6))),
    elementbuilder_creategroupend($b),
    elementbuilder_createform($b, sdfdoc_getobj($sdf, 7)),
    elementbuilder_createform($b, $page),
    elementbuilder_createtextbegin($b),
    elementbuilder_createtextnewline($b, 5.0, -7.5),
    elementbuilder_createtextnewline($b),
    elementbuilder_createtextend($b),
    elementbuilder_createpath($b, array(0.0, 0.0, 3.0, 6.0, 6.0, 0.0), "\x01\x04"),
    $segments,
);
foreach ($built as $e) elementwriter_writeelement($w, $e);
elementwriter_end($w);
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
echo implode("\n", content_page_lines(pdfdoc_getpage($again, 2))), "\n";
$path = tempnam(sys_get_temp_dir(), 'built');
file_put_contents($path, $bytes);
exec('qpdf --check ' . escapeshellarg($path) . ' 2>&1', $out, $status);
echo "qpdf --check: status $status\n";
unlink($path);
// A form of a page made in another document, its resources imported.
$w = new_elementwriter();
elementwriter_begin($w, pdfdoc_getpage($other, 1));
elementwriter_writeelement($w, elementbuilder_createform($b, $page, $other));
elementwriter_end($w);
$f = obj_findobj(obj_findobj(obj_findobj(page_getsdfobj(pdfdoc_getpage($other, 1)), 'Resources'), 'XObject'), 'Fm0');
$box = array();
for ($i = 0; $i < 4; $i++) $box[] = obj_getnumber(obj_getat(obj_findobj($f, 'BBox'), $i));
echo 'the form in the other document: bbox ', implode(' ', $box), ', matrix ', obj_size(obj_findobj($f, 'Matrix')),
    ' numbers, content ', trim(content_stream_data($f)), ', resources ', obj_isdict(obj_findobj($f, 'Resources')) ? 'a dictionary' : 'none', "\n";

echo "-- the builder's state\n";
$reader = new_elementreader();
$styled = content_doc('5 w 1 0 0 rg 2 0 0 2 0 0 cm 0 0 1 1 re f');
elementreader_begin($reader, pdfdoc_getpage($styled, 1));
$source = elementreader_next($reader);
elementbuilder_reset($b, element_getgstate($source));
$rect = elementbuilder_createrect($b, 0, 0, 1, 1);
$gs = element_getgstate($rect);
echo 'after a reset with a state: width ', gstate_getlinewidth($gs), ' ctm ', content_matrix(element_getctm($rect)),
    ' fill ', colorpt_get(gstate_getfillcolor($gs), 0), "\n";
echo 'an image in that space: ', content_matrix(element_getctm(elementbuilder_createimage($b, $image))), "\n";
elementbuilder_reset($b);
echo 'after a reset alone: width ', gstate_getlinewidth(element_getgstate(elementbuilder_createrect($b, 0, 0, 1, 1))), "\n";
gstate_setlinewidth($gs, 9.0);
echo 'a state set on one element: ', gstate_getlinewidth($gs), ' ', gstate_getlinewidth(element_getgstate($source)), "\n";

echo "-- core errors\n";
$errors = array(
    'a segment without a current point' => function ($b) { elementbuilder_pathbegin($b); elementbuilder_lineto($b, 1, 1); },
    'a close without a current point' => function ($b) { elementbuilder_pathbegin($b); elementbuilder_closepath($b); },
    'an arc without a current point' => function ($b) { elementbuilder_pathbegin($b); elementbuilder_arcto($b, 0.0, 0.0, 1.0, 1.0, 0.0, 90.0); },
    'a segment outside PathBegin' => function ($b) { elementbuilder_moveto($b, 1, 1); },
    'PathEnd without PathBegin' => function ($b) { elementbuilder_pathend($b); },
    'PathBegin twice' => function ($b) { elementbuilder_pathbegin($b); elementbuilder_pathbegin($b); },
    'numbers that do not fit' => function ($b) { elementbuilder_createpath($b, array(1.0, 2.0, 3.0), "\x01"); },
    'a lineto first' => function ($b) { elementbuilder_createpath($b, array(1.0, 2.0), "\x02"); },
    'an operator outside 1 to 6' => function ($b) { elementbuilder_createpath($b, array(), "\x07"); },
    'a number not finite' => function ($b) { elementbuilder_createrect($b, 0, 0, INF, 1); },
    'a nan coordinate' => function ($b) { elementbuilder_pathbegin($b); elementbuilder_moveto($b, NAN, 1); },
    'an offset not finite' => function ($b) { elementbuilder_createtextnewline($b, -INF, 0.0); },
    'a form of no form' => function ($b) use ($sdf) { elementbuilder_createform($b, sdfdoc_getobj($sdf, 5)); },
    'the null shading' => function ($b) { elementbuilder_createshading($b, new_shading()); },
    'the empty image' => function ($b) { elementbuilder_createimage($b, new_image()); },
);
foreach ($errors as $label => $call) attempt($label, function () use ($call) { $call(new_elementbuilder()); });

echo "-- lifetimes\n";
$b2 = new_elementbuilder();
$e = elementbuilder_createrect($b2, 0, 0, 1, 1);
elementbuilder_destroy($b2);
attempt('a second destroy (the null handle)', function () use ($b2) { return elementbuilder_destroy($b2); });
attempt('a call after destroy', function () use ($b2) { elementbuilder_pathbegin($b2); });
attempt('its element', function () use ($e) { return element_gettype($e); });
$b3 = new_elementbuilder();
$cell = elementbuilder_mp_builder_get($b3);
elementbuilder_destroy($b3);
$b4 = new_elementbuilder();
$own = elementbuilder_mp_builder_get($b4);
elementbuilder_mp_builder_set($b4, $cell);
attempt('a builder given a released handle', function () use ($b4) { elementbuilder_createrect($b4, 0, 0, 1, 1); });
attempt('that handle released again', function () use ($b4) { elementbuilder_destroy($b4); });
$b5 = new_elementbuilder();
elementbuilder_mp_builder_set($b5, $own);
var_dump(element_gettype(elementbuilder_createrect($b5, 0, 0, 1, 1)));
echo "done\n";
?>
--EXPECT--
-- the Part's binding cases
an image and four floats: 6 [30 0 0 40 10 20] 3x2 bpc 8 comps 1 size 6
an image: 6 [3 0 0 2 0 0] 3x2 bpc 8 comps 1 size 6
an image and a matrix: 6 [1 2 3 4 5 6] 3x2 bpc 8 comps 1 size 6
a rectangle of integers: 1 [1 0 0 1 0 0] ops 5 pts 1,2,3,4 F
a path of no numbers and no operators: ops  pts 
a path of six floats: ops 1,2,2 pts 0,0,1,1,2,0.5
operators holding a zero byte: exception -3 QVX_ElementBuilderCreatePath: path operator 0 at 1 is none of 1 (moveto) to 6 (closepath)
a form of a page: 9 [1 0 0 1 0 0]
string(21) "_p_QVX_ElementBuilder"
bool(true)
bool(true)
-- paths
ellipse: ops 1,3,3,3,3,6 pts 14,20,14,21.1046,12.2091,22,10,22,7.7909,22,6,21.1046,6,20,6,18.8954,7.7909,18,10,18,12.2091,18,14,18.8954,14,20
box arcs: ops 1,3,2,3,3 pts 20,10,20,15.5228,15.5228,20,10,20,0,10,0,15.5228,4.4772,20,10,20,15.5228,20,20,15.5228,20,10
svg arcs: ops 1,3,3,3,2 pts 0,0,5.5228,0,10,4.4772,10,10,12.7614,12.7614,17.2386,12.7614,20,10,22.7614,7.2386,22.7614,2.7614,20,0,30,0
segments: ops 5,2,3,6,1,3,3,3,3,6 pts 1,2,3,4,5,5,6,6,7,7,8,8,1,0,1,0.5523,0.5523,1,0,1,-0.5523,1,-1,0.5523,-1,0,-1,-0.5523,-0.5523,-1,0,-1,0.5523,-1,1,-0.5523,1,0 filled true stroked false clip false nonzero true
-- built content written and read back
10 [1 0 0 1 0 0]
6 [30 0 0 40 10 20] 3x2 bpc 8 comps 1 size 6
6 [3 0 0 2 0 0] 3x2 bpc 8 comps 1 size 6
8 [1 0 0 1 0 0]
11 [1 0 0 1 0 0]
9 [1 0 0 1 0 0]
  1 [1 0 0 1 0 0] ops 5 pts 0,0,5,5 F
9 [1 0 0 1 0 0]
  1 [1 0 0 1 0 0] ops 1,2 pts 0,0,300,400 S
2 [1 0 0 1 0 0]
4 [1 0 0 1 0 0] offset 5,-7.5
4 [1 0 0 1 0 0] offset 0,0
5 [1 0 0 1 0 0]
1 [1 0 0 1 0 0] ops 1,3 pts 0,0,2,4,4,4,6,0 F
1 [1 0 0 1 0 0] ops 5,2,3,6,1,3,3,3,3,6 pts 1,2,3,4,5,5,6,6,7,7,8,8,1,0,1,0.55228474983079,0.55228474983079,1,0,1,-0.55228474983079,1,-1,0.55228474983079,-1,0,-1,-0.55228474983079,-0.55228474983079,-1,0,-1,0.55228474983079,-1,1,-0.55228474983079,1,0 F
qpdf --check: status 0
the form in the other document: bbox 0 0 612 792, matrix 6 numbers, content 0 0 m 300 400 l S, resources a dictionary
-- the builder's state
after a reset with a state: width 5 ctm 2 0 0 2 0 0 fill 1
an image in that space: 6 0 0 4 0 0
after a reset alone: width 1
a state set on one element: 9 5
-- core errors
a segment without a current point: exception -3 QVX_ElementBuilderLineTo: LineTo without a current point (MoveTo first)
a close without a current point: exception -3 QVX_ElementBuilderClosePath: ClosePath without a current point (MoveTo first)
an arc without a current point: exception -3 QVX_ElementBuilderArcTo: ArcTo without a current point (MoveTo first)
a segment outside PathBegin: exception -3 QVX_ElementBuilderMoveTo: MoveTo outside PathBegin ... PathEnd
PathEnd without PathBegin: exception -3 QVX_ElementBuilderPathEnd: PathEnd outside PathBegin ... PathEnd
PathBegin twice: exception -3 QVX_ElementBuilderPathBegin: a path is begun already (PathEnd ends it)
numbers that do not fit: exception -3 QVX_ElementBuilderCreatePath: 3 numbers do not fit the operators, which take 2
a lineto first: exception -3 QVX_ElementBuilderCreatePath: path operator 2 at 0 has no current point
an operator outside 1 to 6: exception -3 QVX_ElementBuilderCreatePath: path operator 7 at 0 is none of 1 (moveto) to 6 (closepath)
a number not finite: exception -3 QVX_ElementBuilderCreateRect: path coordinate inf is not a finite number
a nan coordinate: exception -3 QVX_ElementBuilderMoveTo: x nan is not a finite number
an offset not finite: exception -3 QVX_ElementBuilderCreateTextNewLineWithOffset: offset -inf is not a finite number
a form of no form: exception -3 QVX_ElementBuilderCreateFormFromStream: the object is no form XObject (a stream of /Subtype /Form)
the null shading: exception -3 QVX_ElementBuilderCreateShading: the null shading is no shading content can paint
the empty image: exception -3 QVX_ElementBuilderCreateImage: the image is the empty image (made of nothing)
-- lifetimes
a second destroy (the null handle): NULL
a call after destroy: exception -3 QVX_ElementBuilderPathBegin: null element builder
its element: exception -3 QVX_ElementGetType: invalid element handle (its reading ended, or it was released)
a builder given a released handle: exception -3 QVX_ElementBuilderCreateRect: invalid element builder handle (destroyed, or never made)
that handle released again: exception -3 QVX_ElementBuilderDestroy: invalid element builder handle (destroyed already, or never made)
int(1)
done
