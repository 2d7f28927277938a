--TEST--
The page's annotation list: the list and every /P after each insert, push and removal; a markup's popup following it in and out; moving between pages; the bad indices and unlisted annotations as exceptions; trigger actions, transition, resources, contents, thumbnail and inherited attributes
--FILE--
<?php
function R($x1, $y1, $x2, $y2) { return new_rect((float)$x1, (float)$y1, (float)$x2, (float)$y2); }
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
for ($i = 0; $i < 2; $i++) pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, R(0, 0, 612, 792)));
$one = pdfdoc_getpage($doc, 1);
$two = pdfdoc_getpage($doc, 2);
$names = array();
function made($name, $a) {
    global $names;
    $names[obj_getobjnum(annot_getsdfobj($a))] = $name;
    return $a;
}
function show($what) {
    global $doc, $names;
    echo str_pad($what, 34);
    for ($p = 1; $p <= 2; $p++) {
        $page = pdfdoc_getpage($doc, $p);
        $list = array();
        for ($i = 0; $i < page_getnumannots($page); $i++) {
            $a = page_getannot($page, $i);
            $on = annot_getpage($a);
            $list[] = $names[obj_getobjnum(annot_getsdfobj($a))] . '@' . (page_isvalid($on) ? page_getindex($on) : '-');
        }
        echo " page $p: [", implode(' ', $list), ']';
    }
    $unlisted = array();
    foreach ($GLOBALS['all'] as $name => $a) {
        $p = obj_findobj(annot_getsdfobj($a), 'P');
        if (!pageslists($a)) $unlisted[] = $name . ($p === null ? '' : '(P)');
    }
    echo ' off: ', implode(' ', $unlisted), "\n";
}
function pageslists($a) {
    global $doc;
    for ($p = 1; $p <= 2; $p++) {
        $page = pdfdoc_getpage($doc, $p);
        for ($i = 0; $i < page_getnumannots($page); $i++)
            if (obj_getobjnum(annot_getsdfobj(page_getannot($page, $i))) == obj_getobjnum(annot_getsdfobj($a))) return true;
    }
    return false;
}
$all = array(
    'A' => made('A', text_create($sdf, R(10, 10, 30, 30))),
    'B' => made('B', rubberstamp_create($sdf, R(40, 10, 90, 30))),
    'C' => made('C', caret_create($sdf, R(100, 10, 110, 20))),
    'N' => made('N', text_create($sdf, R(120, 10, 140, 30), 'with a popup')),
    'p' => made('p', popup_create($sdf, R(200, 200, 300, 300))),
);
markup_setpopup($all['N'], $all['p']);
show('made');
page_annotpushback($one, $all['A']);
show('push back A on 1');
page_annotpushfront($one, $all['B']);
show('push front B on 1');
page_annotinsert($one, 1, $all['C']);
show('insert C at 1 on 1');
page_annotinsert($one, 3, $all['N']);
show('insert N (and its popup) at 3');
page_annotpushback($one, $all['B']);
show('push back B, listed: it moves');
page_annotinsert($one, 0, $all['N']);
show('insert N at 0: its popup follows');
page_annotpushback($two, $all['C']);
show('push back C on 2: it moves');
page_annotpushfront($two, $all['N']);
show('push front N on 2');
page_annotremove($two, $all['N']);
show('remove N from 2: popup and /P go');
page_annotremove($one, 0);
show('remove index 0 of 1');
annot_setpage($all['N'], $two);
show('set page 2 of N: /P only');
foreach (array(
    'insert past the end' => function () use ($one, $all) { page_annotinsert($one, 3, $all['N']); },
    'remove an unlisted one' => function () use ($one, $all) { page_annotremove($one, $all['N']); },
    'remove index 5' => function () use ($one) { page_annotremove($one, 5); },
    'get index -1' => function () use ($one) { page_getannot($one, -1); },
    'flatten an unlisted one' => function () use ($two, $all) { annot_flatten($all['A'], $two); },
    'another document\'s annotation' => function () use ($one) {
        $other = new_pdfdoc();
        page_annotpushback($one, text_create(pdfdoc_getsdfdoc($other), R(0, 0, 1, 1)));
    },
) as $what => $call) {
    try { $call(); echo "$what: no exception\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
echo 'page_getannot gives the base type: ', get_resource_type(page_getannot($one, 0)), "\n";
$annots = page_getannots($one);
echo 'the list object: ', obj_size($annots), " items\n";

// The page's own entries.
$dict = page_getsdfobj($one);
$aa = obj_putdict($dict, 'AA');
$open = obj_putdict($aa, 'O');
obj_putname($open, 'S', 'JavaScript');
var_dump(obj_getname(obj_findobj(page_gettriggeraction($one, Page_e_action_trigger_page_open), 'S')));
var_dump(page_gettriggeraction($one, Page_e_action_trigger_page_close));
try { page_gettriggeraction($one, 3); } catch (Exception $e) { echo $e->getMessage(), "\n"; }
var_dump(page_hastransition($one));
obj_putname(obj_putdict($dict, 'Trans'), 'S', 'Wipe');
var_dump(page_hastransition($one), obj_isdict(page_getresourcedict($one)), page_getcontents($one), page_getthumb($one));
obj_putnumber(pdfdoc_getpages($doc), 'Rotate', 90.0);
var_dump(obj_getnumber(page_findinheritedattribute($one, 'Rotate')), page_findinheritedattribute($one, 'Nothing'),
    page_findinheritedattribute($one, null), obj_isarray(page_findinheritedattribute($one, 'MediaBox')));
--EXPECT--
made                               page 1: [] page 2: [] off: A B C N p
push back A on 1                   page 1: [A@1] page 2: [] off: B C N p
push front B on 1                  page 1: [B@1 A@1] page 2: [] off: C N p
insert C at 1 on 1                 page 1: [B@1 C@1 A@1] page 2: [] off: N p
insert N (and its popup) at 3      page 1: [B@1 C@1 A@1 N@1 p@1] page 2: [] off: 
push back B, listed: it moves      page 1: [C@1 A@1 N@1 p@1 B@1] page 2: [] off: 
insert N at 0: its popup follows   page 1: [N@1 p@1 C@1 A@1 B@1] page 2: [] off: 
push back C on 2: it moves         page 1: [N@1 p@1 A@1 B@1] page 2: [C@2] off: 
push front N on 2                  page 1: [A@1 B@1] page 2: [N@2 p@2 C@2] off: 
remove N from 2: popup and /P go   page 1: [A@1 B@1] page 2: [C@2] off: N p
remove index 0 of 1                page 1: [B@1] page 2: [C@2] off: A N p
set page 2 of N: /P only           page 1: [B@1] page 2: [C@2] off: A N(P) p
insert past the end: QVX_PageAnnotInsert: position 3 is past the end of the annotations of page 1 (1) (-3)
remove an unlisted one: QVX_PageAnnotRemove: page 1 does not list the annotation (-3)
remove index 5: QVX_PageAnnotRemoveByIndex: index 5 is outside the annotations of page 1 (1) (-3)
get index -1: QVX_PageGetAnnot: index 4294967295 is outside the annotations of page 1 (1) (-3)
flatten an unlisted one: QVX_AnnotFlatten: page 2 does not list the annotation in its /Annots (-3)
another document's annotation: QVX_PageAnnotPushBack: the annotation belongs to another document than the page (-3)
page_getannot gives the base type: _p_korvane__PDF__Annot
the list object: 1 items
string(10) "JavaScript"
NULL
QVX_PageGetTriggerAction: event 3 is no page event (11 page open, 12 page close; 0 to 10 are the events of annotations, 13 to 21 those of form fields and the document)
bool(false)
bool(true)
bool(true)
NULL
NULL
float(90)
NULL
NULL
bool(true)
