--TEST--
selections: made, copied, read, released; core errors; a failed copy leaves no core selection behind
--INI--
velmora_host.test=1
--FILE--
<?php
function live() { return velmora_test_handles('ViewSelection')['live']; }
$start = live();

echo "-- an empty selection\n";
$s = new_selection();
var_dump(get_resource_type($s), swig_velmoraphp_get_newobject($s), live() - $start);
var_dump(selection_getpagenum($s));
$quads = selection_getquads($s);
var_dump(get_resource_type($quads), vectorquadpoint_size($quads));
var_dump(selection_getasunicode($s), selection_getashtml($s));

echo "-- a copy is a core selection of its own\n";
$copy = new_selection($s);
var_dump(live() - $start);
$s = null;
var_dump(live() - $start, selection_getpagenum($copy));
$copy = null;
var_dump(live() - $start);

echo "-- core errors are exceptions with code -3\n";
$s = new_selection();
$calls = [
    'QVX_PDFViewSelectionGetPageNum' => function () use ($s) { return selection_getpagenum($s); },
    'QVX_PDFViewSelectionGetQuads' => function () use ($s) { return selection_getquads($s); },
    'QVX_PDFViewSelectionGetAsUnicode' => function () use ($s) { return selection_getasunicode($s); },
    'QVX_PDFViewSelectionGetAsHtml' => function () use ($s) { return selection_getashtml($s); },
    'QVX_PDFViewSelectionCreate' => function () { return new_selection(); },
];
foreach ($calls as $function => $call) {
    velmora_test_fail_next($function, "no $function");
    try {
        var_dump($call());
    } catch (Exception $e) {
        printf("%s (%d)\n", $e->getMessage(), $e->getCode());
    }
}

echo "-- a copy whose content cannot be copied destroys its new core selection\n";
$before = live();
velmora_test_fail_next('QVX_PDFViewSelectionAssign', 'assignment refused');
try {
    new_selection($s);
} catch (Exception $e) {
    printf("%s (%d)\n", $e->getMessage(), $e->getCode());
}
var_dump(live() - $before);

echo "-- wrong argument counts\n";
var_dump(selection_getpagenum());
var_dump(selection_getashtml($s, 1));
$s = $calls = $e = null;
var_dump(live() - $start);
--EXPECTF--
-- an empty selection
string(26) "_p_korvane__PDF__Selection"
int(1)
int(1)
int(0)
string(41) "_p_std__vectorT_korvane__PDF__QuadPoint_t"
int(0)
string(0) ""
NULL
-- a copy is a core selection of its own
int(2)
int(1)
int(0)
int(0)
-- core errors are exceptions with code -3
no QVX_PDFViewSelectionGetPageNum (-3)
no QVX_PDFViewSelectionGetQuads (-3)
no QVX_PDFViewSelectionGetAsUnicode (-3)
no QVX_PDFViewSelectionGetAsHtml (-3)
no QVX_PDFViewSelectionCreate (-3)
-- a copy whose content cannot be copied destroys its new core selection
assignment refused (-3)
int(0)
-- wrong argument counts

Warning: Wrong parameter count for selection_getpagenum() in %s on line %d
NULL

Warning: Wrong parameter count for selection_getashtml() in %s on line %d
NULL
int(0)
