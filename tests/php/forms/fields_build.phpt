--TEST--
Form fields of every type made, found, walked, renamed, flagged, filled, saved and reopened
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/fields_support.inc';
$doc = new_form();
// Made: every type, dotted names making their ancestors, values of objects and texts.
$made = array(
    pdfdoc_fieldcreate($doc, 'person.name', Field_e_text),
    pdfdoc_fieldcreate($doc, 'person.age', Field_e_text, pdfdoc_createindirectstring($doc, '41')),
    pdfdoc_fieldcreate($doc, 'agree', Field_e_check),
    pdfdoc_fieldcreate($doc, 'color', Field_e_radio),
    pdfdoc_fieldcreate($doc, 'pick', Field_e_choice, '', ''),
    pdfdoc_fieldcreate($doc, 'go', Field_e_button),
    pdfdoc_fieldcreate($doc, 'sign', Field_e_signature),
    pdfdoc_fieldcreate($doc, 'plain', Field_e_null),
    pdfdoc_fieldcreate($doc, 'note', Field_e_text, 'hello', 'default'),
);
foreach ($made as $f) echo field_line($f), ' default ', var_export(field_getdefaultvalueasstring($f), true), "\n";
echo get_resource_type($made[0]), ' ', swig_VelmoraPHP_get_newobject($made[0]), "\n";
echo thrown(function () use ($doc) { pdfdoc_fieldcreate($doc, 'person.name', Field_e_text); }), "\n";
echo thrown(function () use ($doc) { pdfdoc_fieldcreate($doc, 'x', 7); }), "\n";

// Widgets: two for the check box, two radio buttons, one for the text field.
$agree = pdfdoc_getfield($doc, 'agree');
add_widget($doc, $agree, 10, array('Yes'));
add_widget($doc, $agree, 40, array('Yes'));
$color = pdfdoc_getfield($doc, 'color');
add_widget($doc, $color, 70, array('red'));
add_widget($doc, $color, 100, array('blue'));
add_widget($doc, pdfdoc_getfield($doc, 'person.name'), 130);
$pick = pdfdoc_getfield($doc, 'pick');
$opt = obj_putarray(field_getsdfobj($pick), 'Opt');
obj_pushbackstring($opt, 'one');
$pair = obj_pushbackarray($opt);
obj_pushbackstring($pair, '2');
obj_pushbackstring($pair, 'two');
echo 'options ', field_getoptcount($pick), ': ', field_getopt($pick, 0), ' ', field_getopt($pick, 1), "\n";
echo thrown(function () use ($pick) { field_getopt($pick, 2); }), "\n";

// Found and walked.
echo walk_fields(pdfdoc_getfielditerator($doc)), "\n";
echo walk_fields(pdfdoc_getfielditerator($doc, 'color')), "\n";
echo walk_fields(pdfdoc_getfielditerator($doc, 'person')), "\n";
echo var_export(walk_fields(pdfdoc_getfielditerator($doc, 'nobody')), true), "\n";
$none = pdfdoc_getfield($doc, 'nobody');
echo var_export(field_isvalid($none), true), ' ', thrown(function () use ($none) { field_getname($none); }), "\n";
echo field_getname(pdfdoc_getfield($doc, 'person')), ' ', var_export(field_isvalid(pdfdoc_getfield($doc, 'person')), true), "\n";
$it = pdfdoc_getfielditerator($doc);
$current = fielditerator_current($it);
echo get_resource_type($current), ' ', swig_VelmoraPHP_get_newobject($current), ' ', field_getpartialname($current), "\n";
echo field_getname(new_field(field_getsdfobj($agree))), ' ', field_getname(new_field($agree)), "\n";

// Filled: texts, flags, objects; the view changes list the widgets.
$vcc = field_setvalue(pdfdoc_getfield($doc, 'person.name'), 'Ann Smith');
echo get_resource_type($vcc), ' ', swig_VelmoraPHP_get_newobject($vcc), "\n";
field_setvalue($agree, true);
field_setvalue($color, 'blue');
field_setvalue($pick, 'two');
echo field_line($agree), ' ', var_export(field_getvalueasbool($agree), true), "\n";
echo field_line($color), "\n";
echo field_line($pick), "\n";
echo thrown(function () use ($color) { field_setvalue($color, true); }), "\n";
echo thrown(function () use ($color) { field_setvalue($color, 'green'); }), "\n";
echo thrown(function () use ($pick) { field_setvalue($pick, 'three'); }), "\n";
echo thrown(function () use ($doc) { field_setvalue(pdfdoc_getfield($doc, 'go'), 'x'); }), "\n";
$name_obj = pdfdoc_createindirectname($doc, 'red');
field_setvalue($color, $name_obj);
echo field_line($color), "\n";

// Flagged: each index, read from the inherited /Ff, written on the field.
$note = pdfdoc_getfield($doc, 'note');
$set = array();
for ($i = 0; $i <= 18; $i++) {
    field_setflag($note, $i, true);
    $set[] = field_getflag($note, $i) ? $i : '-';
    field_setflag($note, $i, false);
}
echo implode(' ', $set), ' ', var_export(field_getflag($note, Field_e_multiline), true), "\n";
field_setflag($note, Field_e_multiline, true);
echo obj_getnumber(obj_findobj(field_getsdfobj($note), 'Ff')), "\n";
echo thrown(function () use ($note) { field_getflag($note, 19); }), "\n";
field_setmaxlen($note, 4);
echo field_getmaxlen($note), ' ', thrown(function () use ($note) { field_setvalue($note, 'too long'); }), "\n";
field_setmaxlen($note, -1);
echo field_getmaxlen($note), "\n";
field_setjustification($note, Field_e_centered);
echo field_getjustification($note), ' ', thrown(function () use ($note) { field_setjustification($note, 3); }), "\n";

// Renamed: the new full name, moved under other ancestors.
$age = pdfdoc_getfield($doc, 'person.age');
field_rename($age, 'facts.years');
echo field_getname($age), ' ', field_getpartialname($age), ' ', field_getvalueasstring($age), "\n";
echo thrown(function () use ($age) { field_rename($age, 'agree'); }), "\n";

// Other readings.
$name = pdfdoc_getfield($doc, 'person.name');
$r = field_getupdaterect($name);
echo get_resource_type($r), ' ', rect_getx1($r), ' ', rect_gety1($r), ' ', rect_getx2($r), ' ', rect_gety2($r), "\n";
echo var_export(field_isannot($name), true), ' ', var_export(field_gettriggeraction($name, Field_e_action_trigger_keystroke), true), "\n";
$gs = field_getdefaultappearance($name);
echo get_resource_type($gs), ' ', gstate_getfontsize($gs), "\n";
echo obj_getaspdftext(field_findinheritedattribute($name, 'T')), ' ', var_export(field_findinheritedattribute($name, 'MaxLen'), true), "\n";
echo thrown(function () use ($name) { field_findinheritedattribute($name, null); }), "\n";
echo thrown(function () use ($name) { field_refreshappearance($name); }), "\n";
$box = field_mp_field_get($name);
echo get_resource_type($box), "\n";
$empty = new_field();
field_mp_field_set($empty, $box);
echo field_getname($empty), "\n";
field_destroy($empty);
echo field_getname($empty), "\n";

// Saved and reopened.
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
$it = pdfdoc_getfielditerator($again);
while (fielditerator_hasnext($it)) {
    echo field_line(fielditerator_current($it)), "\n";
    fielditerator_next($it);
}
echo field_getflag(pdfdoc_getfield($again, 'note'), Field_e_multiline) ? 'multiline' : 'single line', "\n";
--EXPECT--
person.name type 3 value '' default ''
person.age type 3 value '41' default ''
agree type 1 value '' default ''
color type 2 value '' default ''
pick type 4 value '' default ''
go type 0 value '' default ''
sign type 5 value '' default ''
plain type 6 value '' default ''
note type 3 value 'hello' default 'default'
_p_korvane__PDF__Field 1
-3 QVX_PDFDocFieldCreate: a field named "person.name" exists already
-3 QVX_PDFDocFieldCreate: field type 7 is none of 0 to 6
options 2: one two
-3 QVX_FieldGetOpt: option 2 is outside the field's 2 options
person.name, person.age, agree, color, pick, go, sign, plain, note
color, pick, go, sign, plain, note
person.name, person.age, agree, color, pick, go, sign, plain, note
''
false -3 QVX_FieldGetName: the field is empty
person true
_p_korvane__PDF__Field 0 name
agree agree
_p_ViewChangeCollection 1
agree type 1 value 'Yes' true
color type 2 value 'blue'
pick type 4 value '2'
-3 QVX_FieldSetValueAsBool: a radio button field set true would not say which button is on: set the state's name (field "color")
-3 QVX_FieldSetValueAsString: "green" is no state of the widgets of field "color" (they have Off, red, blue)
-3 QVX_FieldSetValueAsString: "three" is none of the options of field "pick"
-3 QVX_FieldSetValueAsString: field "go" is a push button, which has no value
color type 2 value 'red'
0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 false
4096
-3 QVX_FieldGetFlag: flag 19 is no field flag (they are 0 to 18)
4 -3 QVX_FieldSetValueAsString: the text has 8 characters, more than the 4 of /MaxLen of field "note"
-1
1 -3 QVX_FieldSetJustification: justification 3 is none of 0 (left), 1 (centred), 2 (right)
facts.years years 41
-3 QVX_FieldRename: a field named "agree" exists already
_p_korvane__PDF__Rect 130 700 150 720
false NULL
_p_korvane__PDF__GState 0
name NULL
-3 QVX_FieldFindInheritedAttribute: null attribute name
no exception
_p_QVX_Field
person.name
person.name
person.name type 3 value 'Ann Smith'
agree type 1 value 'Yes'
color type 2 value 'red'
pick type 4 value '2'
go type 0 value ''
sign type 5 value ''
plain type 6 value ''
note type 3 value 'hello'
facts.years type 3 value '41'
multiline
