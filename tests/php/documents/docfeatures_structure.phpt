--TEST--
Tagging, the structure tree root and optional content of new, built, real and damaged documents; thumbnail sizes out of range and highlights as core errors
--FILE--
<?php
function reopen($doc) {
    $bytes = pdfdoc_save($doc, 0);
    return new_pdfdoc($bytes, strlen($bytes));
}
function show($doc) {
    $groups = pdfdoc_getocgs($doc);
    $names = array();
    if ($groups !== null)
        for ($i = 0; $i < obj_size($groups); $i++) $names[] = obj_getaspdftext(obj_findobj(obj_getat($groups, $i), "Name"));
    return 'tagged ' . var_export(pdfdoc_istagged($doc), true) . ', oc ' . var_export(pdfdoc_hasoc($doc), true) .
        ', groups ' . ($groups === null ? 'none' : '[' . implode(', ', $names) . ']');
}

$doc = new_pdfdoc();
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
echo show($doc), "\n";
// The tree and the configuration are objects even when the document has none.
$tree = pdfdoc_getstructtree($doc);
$config = pdfdoc_getocgconfig($doc);
echo get_resource_type($tree), ' ', swig_VelmoraPHP_get_newobject($tree), ' ',
    get_resource_type($config), ' ', swig_VelmoraPHP_get_newobject($config), "\n";

// Built through the catalog's objects, read back after a save.
$root = pdfdoc_getroot($doc);
obj_putbool(obj_putdict($root, "MarkInfo"), "Marked", true);
$struct = pdfdoc_createindirectdict($doc);
obj_putname($struct, "Type", "StructTreeRoot");
obj_put($root, "StructTreeRoot", $struct);
$properties = obj_putdict($root, "OCProperties");
$groups = obj_putarray($properties, "OCGs");
foreach (array("Notes", "Grid lines") as $name) {
    $group = pdfdoc_createindirectdict($doc);
    obj_putname($group, "Type", "OCG");
    obj_puttext($group, "Name", $name);
    obj_pushback($groups, $group);
}
$default = obj_putdict($properties, "D");
obj_putstring($default, "Name", "Default view");
$again = reopen($doc);
echo show($again), "\n";
echo get_resource_type(pdfdoc_getstructtree($again)), ' ', get_resource_type(pdfdoc_getocgconfig($again)), "\n";
echo obj_size(pdfdoc_getocgs($again)), " groups\n";
unset($tree, $config);
$tree = pdfdoc_getstructtree($again);
$config = pdfdoc_getocgconfig($again);
unset($tree, $config);  // releasing the views leaves the document as it was
var_dump(pdfdoc_ismodified($again));

// A real file: a tagged form with a structure tree, no optional content.
$real = new_pdfdoc(getenv('VLM_PHPT_DIR') . '/fixtures/qpdf__qtest__qpdf__appearances-quack.pdf');
echo show($real), "\n";
echo get_resource_type(pdfdoc_getstructtree($real)), "\n";
var_dump(pdfdoc_ismodified($real));

// Damaged entries read as well as they go.
$cases = array(
    '/MarkInfo a number' => function ($root) { obj_putnumber($root, "MarkInfo", 1); },
    '/Marked a number' => function ($root) { obj_putnumber(obj_putdict($root, "MarkInfo"), "Marked", 1); },
    '/OCProperties a number' => function ($root) { obj_putnumber($root, "OCProperties", 1); },
    '/OCProperties without /OCGs' => function ($root) { obj_putdict($root, "OCProperties"); },
    '/OCGs a dictionary' => function ($root) { obj_putdict(obj_putdict($root, "OCProperties"), "OCGs"); },
    '/D an array' => function ($root) { obj_putarray(obj_putdict($root, "OCProperties"), "D"); },
);
foreach ($cases as $name => $damage) {
    $bad = new_pdfdoc();
    pdfdoc_pagepushback($bad, pdfdoc_pagecreate($bad));
    $damage(pdfdoc_getroot($bad));
    $bad = reopen($bad);
    echo $name, ': ', show($bad), ', ', get_resource_type(pdfdoc_getocgconfig($bad)), "\n";
}

// Thumbnail sizes outside 1 to 1,024 and highlight text that does not read:
// core errors naming it, nothing written.
foreach (array(
    function () use ($again) { pdfdoc_generatethumbnails($again, -1); },
    function () use ($again) { pdfdoc_generatethumbnails($again, "0"); },
    function () use ($again) { pdfdoc_generatethumbnails($again, 1025); },
    function () use ($again) { pdfdoc_addhighlights($again, '<Highlights/>'); },
) as $call) {
    try {
        $call();
        echo "done\n";
    } catch (Exception $e) {
        echo $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
var_dump(pdfdoc_ismodified($again));
// Views outliving their document are released without harm.
$tree = pdfdoc_getstructtree($again);
$config = pdfdoc_getocgconfig($again);
pdfdoc_close($again);
unset($tree, $config);
echo "end\n";
--EXPECT--
tagged false, oc false, groups none
_p_korvane__PDF__Struct__STree 1 _p_korvane__PDF__OCG__Config 1
tagged true, oc true, groups [Notes, Grid lines]
_p_korvane__PDF__Struct__STree _p_korvane__PDF__OCG__Config
2 groups
bool(false)
tagged true, oc false, groups none
_p_korvane__PDF__Struct__STree
bool(false)
/MarkInfo a number: tagged false, oc false, groups none, _p_korvane__PDF__OCG__Config
/Marked a number: tagged false, oc false, groups none, _p_korvane__PDF__OCG__Config
/OCProperties a number: tagged false, oc false, groups none, _p_korvane__PDF__OCG__Config
/OCProperties without /OCGs: tagged false, oc true, groups none, _p_korvane__PDF__OCG__Config
/OCGs a dictionary: tagged false, oc true, groups none, _p_korvane__PDF__OCG__Config
/D an array: tagged false, oc true, groups none, _p_korvane__PDF__OCG__Config
-3 QVX_PDFDocGenerateThumbnails: the thumbnail size 4294967295 is outside 1 to 1,024 pixels
-3 QVX_PDFDocGenerateThumbnails: the thumbnail size 0 is outside 1 to 1,024 pixels
-3 QVX_PDFDocGenerateThumbnails: the thumbnail size 1025 is outside 1 to 1,024 pixels
-3 QVX_PDFDocAddHighlights: the highlights do not start with the line "velmora-highlights 1"
bool(false)
end
