--TEST--
Document actions: the five event triggers set through the catalog's objects, the open action and the initial page, each read back after a save and reopen; destinations read as go-to actions; damaged entries
--FILE--
<?php
function reopen($doc) {
    $bytes = pdfdoc_save($doc, SDFDoc_e_remove_unused);
    return new_pdfdoc($bytes, strlen($bytes));
}
function describe($action) {
    if (!action_isvalid($action)) return 'invalid';
    $text = 'type ' . action_gettype($action);
    if (action_gettype($action) == Action_e_GoTo) {
        $dest = action_getdest($action);
        $page = destination_getpage($dest);
        $text .= page_isvalid($page) ? ' to page ' . page_getindex($page) : ' to no page';
    }
    return $text;
}

$doc = new_pdfdoc();
for ($i = 0; $i < 3; $i++) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc));
$sdf = pdfdoc_getsdfdoc($doc);

// Triggers: the script writes /AA through the catalog's objects.
$events = array(
    'WC' => PDFDoc_e_action_trigger_doc_will_close,
    'WS' => PDFDoc_e_action_trigger_doc_will_save,
    'DS' => PDFDoc_e_action_trigger_doc_did_save,
    'WP' => PDFDoc_e_action_trigger_doc_will_print,
    'DP' => PDFDoc_e_action_trigger_doc_did_print,
);
echo implode(' ', $events), "\n";
var_dump(pdfdoc_gettriggeraction($doc, PDFDoc_e_action_trigger_doc_will_save));
$aa = obj_putdict(pdfdoc_getroot($doc), "AA");
foreach ($events as $key => $event) {
    if ($key == 'DS') continue;  // one event left without an action
    $js = action_getsdfobj(action_createjavascript($sdf, "app.alert('$key');"));
    obj_put($aa, $key, $js);
}

// The open action, replaced by the initial page, then set again.
$uri = action_createuri($sdf, "https://example.org/start");
pdfdoc_setopenaction($doc, $uri);
echo describe(pdfdoc_getopenaction($doc)), "\n";
$prefs = pdfdoc_getviewprefs($doc);
pdfdocviewprefs_setinitialpage($prefs, destination_createfith(pdfdoc_getpage($doc, 3), 500));
echo describe(pdfdoc_getopenaction($doc)), ' ', obj_gettype(obj_findobj(pdfdoc_getroot($doc), "OpenAction")) == Obj_e_array ? 'array' : '?', "\n";

$again = reopen($doc);
foreach ($events as $key => $event) {
    $action = pdfdoc_gettriggeraction($again, $event);
    echo $event, ' ', $action === null ? 'none' : get_resource_type($action) . ' ' . obj_getaspdftext(obj_findobj($action, "JS")), "\n";
}
var_dump(obj_getaspdftext(obj_findobj(pdfdoc_gettriggeraction($again, "18"), "JS")));  // text converts
$open = pdfdoc_getopenaction($again);
echo get_resource_type($open), ' ', swig_VelmoraPHP_get_newobject($open), ' ', describe($open), "\n";
$dest = action_getdest($open);
echo destination_getfittype($dest) == Destination_e_FitH ? 'FitH' : '?', "\n";
var_dump(pdfdoc_ismodified($again));  // reading rewrote nothing

// The open action set again, read back as the action it is.
pdfdoc_setopenaction($again, action_createuri(pdfdoc_getsdfdoc($again), "https://example.org/again"));
$third = reopen($again);
$open = pdfdoc_getopenaction($third);
echo describe($open), ' ', obj_getaspdftext(obj_findobj(action_getsdfobj($open), "URI")), "\n";
// The script's action stays usable after being set; another document's is refused.
$own = action_createuri(pdfdoc_getsdfdoc($third), "https://example.org/own");
pdfdoc_setopenaction($third, $own);
var_dump(action_isvalid($own));
try {
    pdfdoc_setopenaction($doc, $own);
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}
try {
    pdfdoc_gettriggeraction($third, 11);  // the page-open event
} catch (Exception $e) {
    echo $e->getCode(), ' ', $e->getMessage(), "\n";
}

// A real file: its open action is a destination array, read as a go-to
// action to it, and reading leaves the catalog as it was.
$path = getenv('VLM_PHPT_DIR') . '/fixtures/qpdf__qtest__qpdf__appearances-quack.pdf';
$real = new_pdfdoc($path);
$open = pdfdoc_getopenaction($real);
echo describe($open), ' ', obj_gettype(action_getsdfobj($open)) == Obj_e_array ? 'array' : '?', ' ',
    var_export(action_needswritelock($open), true), "\n";
action_execute($open);
var_dump(action_getnext($open), pdfdoc_ismodified($real));
for ($event = 17; $event <= 21; $event++) echo pdfdoc_gettriggeraction($real, $event) === null ? '-' : '+';
echo "\n";

// Damaged open actions and triggers read as well as they go.
$cases = array(
    'a number' => function ($root) { obj_putnumber($root, "OpenAction", 7); },
    'a dictionary without /S' => function ($root) { obj_putdict($root, "OpenAction"); },
    'a named destination' => function ($root) { obj_putstring($root, "OpenAction", "chapter-2"); },
    'an empty array' => function ($root) { obj_putarray($root, "OpenAction"); },
    'triggers in an array' => function ($root) { obj_putarray($root, "AA"); },
    'a trigger that is a number' => function ($root) { obj_putnumber(obj_putdict($root, "AA"), "WS", 1); },
);
foreach ($cases as $name => $damage) {
    $bad = new_pdfdoc();
    pdfdoc_pagepushback($bad, pdfdoc_pagecreate($bad));
    $damage(pdfdoc_getroot($bad));
    $bad = reopen($bad);
    $open = pdfdoc_getopenaction($bad);
    echo $name, ': ', describe($open), ', will save ', pdfdoc_gettriggeraction($bad, 18) === null ? 'none' : '?', "\n";
}
--EXPECT--
17 18 19 20 21
NULL
type 5
type 0 to page 3 array
17 _p_korvane__SDF__Obj app.alert('WC');
18 _p_korvane__SDF__Obj app.alert('WS');
19 none
20 _p_korvane__SDF__Obj app.alert('WP');
21 _p_korvane__SDF__Obj app.alert('DP');
string(16) "app.alert('WS');"
_p_korvane__PDF__Action 1 type 0 to page 3
FitH
bool(false)
type 5 https://example.org/again
bool(true)
-3 QVX_PDFDocSetOpenAction: the action belongs to another document
-3 QVX_PDFDocGetTriggerAction: event 11 is no document event (17 to 21; the events below 17 are those of annotations, pages and form fields)
type 0 to page 1 array false
NULL
bool(false)
-----
a number: invalid, will save none
a dictionary without /S: invalid, will save none
a named destination: type 0 to no page, will save none
an empty array: type 0 to no page, will save none
triggers in an array: invalid, will save none
a trigger that is a number: invalid, will save none
