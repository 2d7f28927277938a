--TEST--
Destinations: every kind made from a page, saved, reopened and read back with its numbers; views, boxes and copies
--FILE--
<?php
function show_dest($d) {
    $array = destination_getexplicitdestobj($d);
    $parts = array();
    for ($i = 1; $i < obj_size($array); $i++) {
        $item = obj_getat($array, $i);
        $parts[] = obj_isname($item) ? '/' . obj_getname($item) : obj_getnumber($item);
    }
    return 'fit ' . destination_getfittype($d) . ', page ' . page_getindex(destination_getpage($d)) . ': ' . implode(' ', $parts);
}

$doc = new_pdfdoc();
for ($i = 0; $i < 3; $i++) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$page = pdfdoc_getpage($doc, 2);
// Integers are taken as floats, like the floats themselves.
$made = array(
    'XYZ' => destination_createxyz($page, 10, 20.5, 0),
    'Fit' => destination_createfit($page),
    'FitH' => destination_createfith($page, 700),
    'FitV' => destination_createfitv($page, 72.25),
    'FitR' => destination_createfitr($page, 1, 2, 300, 400),
    'FitB' => destination_createfitb($page),
    'FitBH' => destination_createfitbh($page, "5"),
    'FitBV' => destination_createfitbv($page, true),
);
foreach ($made as $kind => $dest) {
    echo $kind, ' ', get_resource_type($dest), ' ', swig_VelmoraPHP_get_newobject($dest), ' ', var_export(destination_isvalid($dest), true), "\n";
    // Each reached from the outline of the saved file through a go-to action.
    $item = bookmark_create($doc, $kind);
    pdfdoc_addrootbookmark($doc, $item);
    bookmark_setaction($item, action_creategoto($dest));
}
echo var_export(constant('Destination_e_FitBV'), true), ' ', Destination_e_XYZ, "\n";

$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
for ($b = pdfdoc_getfirstbookmark($again); bookmark_isvalid($b); $b = bookmark_getnext($b))
    echo bookmark_gettitle($b), ' -> ', show_dest(action_getdest(bookmark_getaction($b))), "\n";

// Set the page; the explicit array is the destination's own object.
$dest = $made['FitR'];
destination_setpage($dest, pdfdoc_getpage($doc, 3));
echo show_dest($dest), "\n";
echo var_export(obj_getobjnum(destination_getsdfobj($dest)) == obj_getobjnum(destination_getexplicitdestobj($dest)), true), "\n";
// A view of an object: the array itself, or a dictionary holding it under /D.
$holder = pdfdoc_createindirectdict($doc);
obj_put($holder, "D", destination_getsdfobj($dest));
$view = new_destination($holder);
echo show_dest($view), ' ', obj_isdict(destination_getsdfobj($view)) ? 'dict' : '?', "\n";
echo show_dest(new_destination(destination_getsdfobj($made['XYZ']))), "\n";

// The null view, boxes and copies.
$none = new_destination();
var_dump(destination_isvalid($none));
try {
    destination_getfittype($none);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
$box = destination_mp_dest_get($made['Fit']);
echo get_resource_type($box), "\n";
$second = new_destination($box);
echo destination_getfittype($second), "\n";
$copy = new_destination($second);
destination_mp_dest_set($second, destination_mp_dest_get($made['FitH']));
echo destination_getfittype($second), ' ', destination_getfittype($copy), "\n";
// An action without a destination still gives a destination, an invalid one.
var_dump(destination_isvalid(action_getdest(action_createresetform(pdfdoc_getsdfdoc($doc)))));
// Views of a closed document are core errors, never crashes.
pdfdoc_close($again);
try {
    destination_isvalid($made['Fit']);
    echo "open document: fine\n";
    pdfdoc_close($doc);
    destination_isvalid($made['Fit']);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
?>
--EXPECT--
XYZ _p_korvane__PDF__Destination 1 true
Fit _p_korvane__PDF__Destination 1 true
FitH _p_korvane__PDF__Destination 1 true
FitV _p_korvane__PDF__Destination 1 true
FitR _p_korvane__PDF__Destination 1 true
FitB _p_korvane__PDF__Destination 1 true
FitBH _p_korvane__PDF__Destination 1 true
FitBV _p_korvane__PDF__Destination 1 true
7 0
XYZ -> fit 0, page 2: /XYZ 10 20.5 0
Fit -> fit 1, page 2: /Fit
FitH -> fit 2, page 2: /FitH 700
FitV -> fit 3, page 2: /FitV 72.25
FitR -> fit 4, page 2: /FitR 1 2 300 400
FitB -> fit 5, page 2: /FitB
FitBH -> fit 6, page 2: /FitBH 5
FitBV -> fit 7, page 2: /FitBV 1
fit 4, page 3: /FitR 1 2 300 400
true
fit 4, page 3: /FitR 1 2 300 400 dict
fit 0, page 2: /XYZ 10 20.5 0
bool(false)
-3 QVX_DestinationGetFitType: null destination
_p_QVX_Destination
1
2 1
bool(false)
open document: fine
-3 QVX_DestinationIsValid: invalid destination handle: its document is closed, its object was freed, or the value is no destination
