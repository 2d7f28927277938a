--TEST--
Widgets: made for fields of every type and for merged fields (split into a kid that keeps the page, the views and the widget events), their field, highlighting modes, actions and constructor forms; saved and reopened
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';
$doc = new_form();
$s = pdfdoc_getsdfdoc($doc);
$page = pdfdoc_getpage($doc, 1);

echo "-- made for fields of every type\n";
$types = array(Field_e_text, Field_e_check, Field_e_radio, Field_e_button, Field_e_choice, Field_e_signature);
foreach ($types as $i => $type) {
    $f = pdfdoc_fieldcreate($doc, "group.f$i", $type);
    $w = widget_create($s, R(100, 700 - 30 * $i, 10, 680 - 30 * $i), $f);
    $dict = annot_getsdfobj($w);
    $back = widget_getfield($w);
    echo field_getname($back), ' type ', field_gettype($back), ' same ', var_export(obj_isequal(field_getsdfobj($back), field_getsdfobj($f)), true),
        ' rect ', implode(' ', array(rect_getx1(annot_getrect($w)), rect_gety1(annot_getrect($w)), rect_getx2(annot_getrect($w)), rect_gety2(annot_getrect($w)))),
        ' F ', obj_getnumber(obj_findobj($dict, 'F')), ' parent ', var_export(obj_isequal(obj_findobj($dict, 'Parent'), field_getsdfobj($f)), true),
        ' kids ', obj_size(obj_findobj(field_getsdfobj($f), 'Kids')), "\n";
    page_annotpushback($page, $w);
}
$f = pdfdoc_getfield($doc, 'group.f0');
$second = widget_create($s, R(300, 700, 400, 720), $f);
echo 'second widget: kids ', obj_size(obj_findobj(field_getsdfobj($f), 'Kids')), ' valid ', var_export(annot_isvalid($second), true), "\n";

echo "-- a merged field splits when it takes a second widget\n";
$merged = pdfdoc_createindirectdict($doc);
obj_putname($merged, 'Type', 'Annot');
obj_putname($merged, 'Subtype', 'Widget');
obj_putname($merged, 'FT', 'Tx');
obj_putstring($merged, 'T', 'merged');
obj_putrect($merged, 'Rect', 10, 10, 60, 30);
obj_putname($merged, 'H', 'P');
obj_putnumber($merged, 'F', 4);
$mk = obj_putdict($merged, 'MK');
obj_putstring($mk, 'CA', 'kept');
$aa = obj_putdict($merged, 'AA');
obj_put($aa, 'E', action_getsdfobj(action_createuri($s, 'http://example.org/enter')));
obj_put($aa, 'K', action_getsdfobj(action_createuri($s, 'http://example.org/keys')));
obj_pushback(obj_findobj(pdfdoc_getacroform($doc), 'Fields'), $merged);
obj_pushback(page_getannots($page), $merged);
$old = new_widget($merged);
$mf = pdfdoc_getfield($doc, 'merged');
echo 'before: merged widget field ', field_getname(widget_getfield($old)), ' mode ', widget_gethighlightingmode($old), "\n";
$new = widget_create($s, R(70, 10, 120, 30), $mf);
$kids = obj_findobj($merged, 'Kids');
$kid = obj_getat($kids, 0);
echo 'after: kids ', obj_size($kids), ' field keeps Rect ', var_export(obj_findobj($merged, 'Rect') !== null, true),
    ' Subtype ', var_export(obj_findobj($merged, 'Subtype') !== null, true), ' T ', obj_getbuffer(obj_findobj($merged, 'T')), "\n";
echo 'kid: Subtype ', obj_getname(obj_findobj($kid, 'Subtype')), ' H ', obj_getname(obj_findobj($kid, 'H')),
    ' Parent is field ', var_export(obj_isequal(obj_findobj($kid, 'Parent'), $merged), true),
    ' AA keys ', implode(',', array_keys_of(obj_findobj($kid, 'AA'))), ' field AA keys ', implode(',', array_keys_of(obj_findobj($merged, 'AA'))), "\n";
echo 'old handle views the kid: ', var_export(obj_isequal(annot_getsdfobj($old), $kid), true), ' caption ', widget_getstaticcaptiontext($old), ' mode ', widget_gethighlightingmode($old), "\n";
$listed = array();
for ($i = 0; $i < page_getnumannots($page); $i++) {
    $o = annot_getsdfobj(page_getannot($page, $i));
    if (obj_isequal($o, $kid)) $listed[] = 'kid';
    if (obj_isequal($o, $merged)) $listed[] = 'field';
}
echo 'page lists: ', implode(',', $listed), "\n";
echo 'both widgets show ', field_getname(widget_getfield($old)), ' and ', field_getname(widget_getfield($new)), "\n";

function array_keys_of($dict) {
    $keys = array();
    for ($it = obj_getdictiterator($dict); dictiterator_hasnext($it); dictiterator_next($it)) $keys[] = obj_getname(dictiterator_key($it));
    sort($keys);
    return $keys;
}

echo "-- highlighting modes\n";
$w = widget_create($s, R(0, 0, 10, 10), pdfdoc_fieldcreate($doc, 'hl', Field_e_button));
echo 'absent ', widget_gethighlightingmode($w), "\n";
foreach (array(Widget_e_none, Widget_e_invert, Widget_e_outline, Widget_e_push, Widget_e_toggle) as $mode) {
    widget_sethighlightingmode($w, $mode);
    echo $mode, ' /', obj_getname(obj_findobj(annot_getsdfobj($w), 'H')), ' ', widget_gethighlightingmode($w), "\n";
}
widget_sethighlightingmode($w);
echo 'default ', widget_gethighlightingmode($w), "\n";
echo thrown(function () use ($w) { widget_sethighlightingmode($w, 5); }), "\n";
obj_putname(annot_getsdfobj($w), 'H', 'Q');
echo 'unknown name ', widget_gethighlightingmode($w), "\n";

echo "-- actions\n";
$act = widget_getaction($w);
echo get_resource_type($act), ' valid ', var_export(action_isvalid($act), true), "\n";
widget_setaction($w, action_createuri($s, 'http://example.org/'));
echo 'set: type ', action_gettype(widget_getaction($w)), ' ', obj_getbuffer(obj_findobj(obj_findobj(annot_getsdfobj($w), 'A'), 'URI')), "\n";
widget_setaction($w, new_action());
echo 'removed: ', var_export(obj_findobj(annot_getsdfobj($w), 'A') === null, true), "\n";

echo "-- constructors\n";
$n = new_widget();
echo 'no argument: ', get_resource_type($n), ' valid ', var_export(annot_isvalid($n), true), "\n";
$from_annot = new_widget(screen_create($s, R(0, 0, 5, 5)));
echo 'from a screen: type ', annot_gettype($from_annot), "\n";
$raw = new_widget(annot_mp_annot_get($w));
echo 'from the raw handle: same ', var_export(obj_isequal(annot_getsdfobj($raw), annot_getsdfobj($w)), true), "\n";
echo 'from a square dictionary: ', thrown(function () use ($s) { new_widget(annot_getsdfobj(annot_create($s, Annot_e_Square, R(0, 0, 1, 1)))); }), "\n";
echo 'widget call on a screen taken as widget: ', thrown(function () use ($from_annot) { widget_gethighlightingmode($from_annot); }), "\n";
echo 'field of the empty field: ', thrown(function () use ($s) { widget_create($s, R(0, 0, 1, 1), new_field()); }), "\n";
$other = new_form();
echo 'field of another document: ', thrown(function () use ($other, $f) { widget_create(pdfdoc_getsdfdoc($other), R(0, 0, 1, 1), $f); }), "\n";
echo 'non-terminal field: ', thrown(function () use ($s, $doc) { widget_create($s, R(0, 0, 1, 1), pdfdoc_getfield($doc, 'group')); }), "\n";
echo 'widget of no field: ', var_export(field_isvalid(widget_getfield(new_widget(annot_getsdfobj(annot_create($s, Annot_e_Widget, R(0, 0, 1, 1)))))), true), "\n";

echo "-- saved and reopened\n";
$bytes = pdfdoc_save($doc, SDFDoc_e_remove_unused);
$again = new_pdfdoc($bytes, strlen($bytes));
$p1 = pdfdoc_getpage($again, 1);
$names = array();
for ($i = 0; $i < page_getnumannots($p1); $i++) {
    $a = page_getannot($p1, $i);
    if (annot_gettype($a) != Annot_e_Widget) continue;
    $names[] = field_getname(widget_getfield(new_widget($a)));
}
echo implode(', ', $names), "\n";
--EXPECT--
-- made for fields of every type
group.f0 type 3 same true rect 10 680 100 700 F 4 parent true kids 1
group.f1 type 1 same true rect 10 650 100 670 F 4 parent true kids 1
group.f2 type 2 same true rect 10 620 100 640 F 4 parent true kids 1
group.f3 type 0 same true rect 10 590 100 610 F 4 parent true kids 1
group.f4 type 4 same true rect 10 560 100 580 F 4 parent true kids 1
group.f5 type 5 same true rect 10 530 100 550 F 4 parent true kids 1
second widget: kids 2 valid true
-- a merged field splits when it takes a second widget
before: merged widget field merged mode 3
after: kids 2 field keeps Rect false Subtype false T merged
kid: Subtype Widget H P Parent is field true AA keys E field AA keys K
old handle views the kid: true caption kept mode 3
page lists: kid
both widgets show merged and merged
-- highlighting modes
absent 1
0 /N 0
1 /I 1
2 /O 2
3 /P 3
4 /T 4
default 1
-3 QVX_WidgetAnnotSetHighlightingMode: highlighting mode 5 is none of 0 (none), 1 (invert), 2 (outline), 3 (push), 4 (toggle)
unknown name 1
-- actions
_p_korvane__PDF__Action valid false
set: type 5 http://example.org/
removed: true
-- constructors
no argument: _p_korvane__PDF__Annots__Widget valid false
from a screen: type 20
from the raw handle: same true
from a square dictionary: no exception
widget call on a screen taken as widget: -3 QVX_WidgetAnnotGetHighlightingMode: the annotation is a Screen annotation, not a Widget annotation
field of the empty field: -3 QVX_WidgetAnnotCreate: the field is empty
field of another document: -3 QVX_WidgetAnnotCreate: the field belongs to another document
non-terminal field: -3 QVX_WidgetAnnotCreate: field "group" holds fields, so it takes no widget
widget of no field: false
-- saved and reopened
group.f0, group.f1, group.f2, group.f3, group.f4, group.f5, merged
