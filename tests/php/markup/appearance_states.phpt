--TEST--
Appearances by kind and state: /AS switching between /Yes and /Off picks the stream; a single stream answers any state; setting and removing with and without a name; the appearance kind and state name must be a PHP integer and string; refreshing draws this family, not the later kinds; flattening refuses what it cannot draw, widgets and annotations the page does not list; the visible content box without an appearance is the rectangle
--FILE--
<?php
function R($x1, $y1, $x2, $y2) { return new_rect((float)$x1, (float)$y1, (float)$x2, (float)$y2); }
$doc = new_pdfdoc();
$sdf = pdfdoc_getsdfdoc($doc);
pdfdoc_pagepushback($doc, pdfdoc_pagecreate($doc, R(0, 0, 100, 100)));
$pg = pdfdoc_getpage($doc, 1);
$a = annot_create($sdf, Annot_e_Widget, R(10, 10, 30, 30));
$streams = array();
foreach (array('yes', 'off', 'single', 'down') as $name) $streams[$name] = pdfdoc_createindirectstream($doc, $name, strlen($name));
function which($obj) {
    global $streams;
    if ($obj === null) return 'none';
    foreach ($streams as $name => $s) if (obj_getobjnum($s) == obj_getobjnum($obj)) return $name;
    return '?';
}
function state($a) { $s = annot_getactiveappearancestate($a); return $s === null ? 'no /AS' : "/AS /$s"; }
function show($what) {
    global $a;
    printf("%-38s %-10s normal %-6s Yes %-6s Off %-6s down %s\n", $what, state($a), which(annot_getappearance($a)),
        which(annot_getappearance($a, Annot_e_normal, 'Yes')), which(annot_getappearance($a, Annot_e_normal, 'Off')),
        which(annot_getappearance($a, Annot_e_down)));
}
show('none');
annot_setappearance($a, $streams['single']);
show('a single stream');
annot_setappearance($a, $streams['yes'], Annot_e_normal, 'Yes');
annot_setappearance($a, $streams['off'], Annot_e_normal, 'Off');
show('the states Yes and Off');
annot_setactiveappearancestate($a, 'Yes');
show('switched to Yes');
annot_setactiveappearancestate($a, 'Off');
show('switched to Off');
annot_setappearance($a, annot_getappearance($a));
show('get then set keeps /Off');
annot_setappearance($a, $streams['down'], Annot_e_down);
show('a down appearance');
annot_setactiveappearancestate($a, 'Yes');
annot_setappearance($a, $streams['single']);
show('set without a name: the Yes state');
annot_removeappearance($a);
show('removed without a name: Yes');
annot_removeappearance($a, Annot_e_normal, 'Off');
show('removed Off');
annot_removeappearance($a, Annot_e_down);
show('removed the down one');
var_dump(obj_findobj(annot_getsdfobj($a), 'AP'));
annot_setactiveappearancestate($a, null);
show('/AS removed');
$kept = annot_getactiveappearancestate($a);
annot_setactiveappearancestate($a, 'On');
$copy = annot_getactiveappearancestate($a);
annot_setactiveappearancestate($a, 'Other');
var_dump($kept, $copy);
foreach (array(
    'a kind outside the table' => function () use ($a) { annot_getappearance($a, 3); },
    'a dictionary as the stream' => function () use ($a, $doc) { annot_setappearance($a, pdfdoc_createindirectdict($doc)); },
    'refresh a note' => function () use ($sdf) { annot_refreshappearance(text_create($sdf, R(0, 0, 9, 9))); },
    'refresh a square' => function () use ($sdf) { annot_refreshappearance(annot_create($sdf, Annot_e_Square, R(0, 0, 9, 9))); },
    'refresh a popup' => function () use ($sdf) { annot_refreshappearance(popup_create($sdf, R(0, 0, 9, 9))); },
    'flatten a 3D annotation without an appearance' => function () use ($sdf, $pg) {
        $sq = annot_create($sdf, Annot_e_3D, R(0, 0, 9, 9));
        page_annotpushback($pg, $sq);
        annot_flatten($sq, $pg);
    },
    'flatten a widget' => function () use ($a, $pg) { page_annotpushback($pg, $a); annot_flatten($a, $pg); },
    'flatten one the page does not list' => function () use ($sdf, $pg) { annot_flatten(text_create($sdf, R(0, 0, 9, 9)), $pg); },
    'flatten a note' => function () use ($sdf, $pg) {
        $t = text_create($sdf, R(0, 0, 9, 9));
        page_annotpushback($pg, $t);
        $before = page_getnumannots($pg);
        annot_flatten($t, $pg);
        return sprintf('%d annotations, then %d', $before, page_getnumannots($pg));
    },
    'the visible content box' => function () use ($a) {
        $r = annot_getvisiblecontentbox($a);
        return sprintf('%g %g %g %g', rect_getx1($r), rect_gety1($r), rect_getx2($r), rect_gety2($r));
    },
) as $what => $call) {
    try { $got = $call(); echo "$what: ", $got === null ? 'no exception' : $got, "\n"; }
    catch (Exception $e) { printf("%s: %s (%d)\n", $what, $e->getMessage(), $e->getCode()); }
}
--EXPECT--
none                                   no /AS     normal none   Yes none   Off none   down none
a single stream                        no /AS     normal single Yes single Off single down none
the states Yes and Off                 no /AS     normal none   Yes yes    Off off    down none
switched to Yes                        /AS /Yes   normal yes    Yes yes    Off off    down none
switched to Off                        /AS /Off   normal off    Yes yes    Off off    down none
get then set keeps /Off                /AS /Off   normal off    Yes yes    Off off    down none
a down appearance                      /AS /Off   normal off    Yes yes    Off off    down down
set without a name: the Yes state      /AS /Yes   normal single Yes single Off off    down down
removed without a name: Yes            /AS /Yes   normal none   Yes none   Off off    down down
removed Off                            /AS /Yes   normal none   Yes none   Off none   down down
removed the down one                   /AS /Yes   normal none   Yes none   Off none   down none
NULL
/AS removed                            no /AS     normal none   Yes none   Off none   down none
NULL
string(2) "On"
a kind outside the table: QVX_AnnotGetAppearance: appearance kind 3 is none of 0 (normal), 1 (rollover), 2 (down) (-3)
a dictionary as the stream: QVX_AnnotSetAppearance: the appearance is not a stream (-3)
refresh a note: no exception
refresh a square: no exception
refresh a popup: no exception
flatten a 3D annotation without an appearance: QVX_AnnotFlatten: drawing a 3D annotation comes with its own annotation family, which this core does not have yet (-3)
flatten a widget: no exception
flatten one the page does not list: QVX_AnnotFlatten: page 1 does not list the annotation in its /Annots (-3)
flatten a note: 2 annotations, then 1
the visible content box: 10 10 30 30
