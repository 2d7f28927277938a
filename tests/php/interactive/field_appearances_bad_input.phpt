--TEST--
Field appearances from damaged entries, one table: wrong kinds of /DA /Q /MaxLen /Rect /BBox /MK /BS /Opt /TI /I /IF and icons, 10^6 options: drawn from sane readings, never a crash; the document saves and reopens
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';
$doc = new_form();
$s = pdfdoc_getsdfdoc($doc);
$page = pdfdoc_getpage($doc, 1);
// Each case: a field type, flags, and what is put wrong on the field or widget.
$cases = array(
    'DA a number' => array(Field_e_text, array(), function ($f, $w) { obj_putnumber($f, 'DA', 5); }),
    'DA garbage' => array(Field_e_text, array(), function ($f, $w) { obj_putstring($f, 'DA', ') Tf /X ] 1e999 Tf (( rg'); }),
    'DA huge size' => array(Field_e_text, array(), function ($f, $w) { obj_putstring($f, 'DA', '/Helv 1e300 Tf'); }),
    'DA negative size' => array(Field_e_text, array(Field_e_multiline), function ($f, $w) { obj_putstring($f, 'DA', '/Helv -5 Tf'); }),
    'DA font no dictionary' => array(Field_e_text, array(), function ($f, $w) { obj_putstring($f, 'DA', '/Bad 10 Tf'); $dr = obj_putdict($f, 'DR'); obj_putnumber(obj_putdict($dr, 'Font'), 'Bad', 3); }),
    'Q a name' => array(Field_e_text, array(), function ($f, $w) { obj_putname($f, 'Q', 'Center'); }),
    'Q 7' => array(Field_e_text, array(), function ($f, $w) { obj_putnumber($f, 'Q', 7); }),
    'MaxLen a string' => array(Field_e_text, array(Field_e_comb), function ($f, $w) { obj_putstring($f, 'MaxLen', '5'); }),
    'MaxLen 1e9' => array(Field_e_text, array(Field_e_comb), function ($f, $w) { obj_putnumber($f, 'MaxLen', 1e9); }),
    'Rect a string' => array(Field_e_text, array(), function ($f, $w) { obj_putstring($w, 'Rect', 'x'); }),
    'Rect huge' => array(Field_e_text, array(Field_e_multiline), function ($f, $w) { obj_putrect($w, 'Rect', -1e300, -1e300, 1e300, 1e300); }),
    'Rect empty' => array(Field_e_text, array(Field_e_multiline), function ($f, $w) { obj_putrect($w, 'Rect', 5, 5, 5, 5); }),
    'BBox of three' => array(Field_e_text, array(), function ($f, $w) { $ap = obj_putdict($w, 'AP'); $n = pdfdoc_createindirectstream($GLOBALS['doc'], 'x', 1); obj_put($ap, 'N', $n); $b = obj_putarray($n, 'BBox'); obj_pushbacknumber($b, 1); }),
    'MK a number' => array(Field_e_text, array(), function ($f, $w) { obj_putnumber($w, 'MK', 1); }),
    'MK R 45' => array(Field_e_text, array(), function ($f, $w) { obj_putnumber(obj_putdict($w, 'MK'), 'R', 45); }),
    'BS W -3' => array(Field_e_text, array(), function ($f, $w) { obj_putnumber(obj_putdict($w, 'BS'), 'W', -3); obj_putarray(obj_putdict($w, 'MK'), 'BC'); }),
    'BS W 1e9' => array(Field_e_text, array(), function ($f, $w) { obj_putnumber(obj_putdict($w, 'BS'), 'W', 1e9); $bc = obj_putarray(obj_putdict($w, 'MK'), 'BC'); obj_pushbacknumber($bc, 0); }),
    'Opt a dictionary' => array(Field_e_choice, array(Field_e_combo), function ($f, $w) { obj_putdict($f, 'Opt'); }),
    'Opt mixed kinds' => array(Field_e_choice, array(), function ($f, $w) { $o = obj_putarray($f, 'Opt'); obj_pushbacknumber($o, 1); obj_pushbackarray($o); obj_pushbackstring($o, 'x'); }),
    'Opt of 10^6' => array(Field_e_choice, array(), function ($f, $w) { $o = obj_putarray($f, 'Opt'); for ($i = 0; $i < 1000000; $i++) obj_pushbackstring($o, "o$i"); obj_putnumber($f, 'TI', 999998); }),
    'TI past the end' => array(Field_e_choice, array(), function ($f, $w) { $o = obj_putarray($f, 'Opt'); obj_pushbackstring($o, 'a'); obj_putnumber($f, 'TI', 50); }),
    'I out of range' => array(Field_e_choice, array(), function ($f, $w) { $o = obj_putarray($f, 'Opt'); obj_pushbackstring($o, 'a'); $i = obj_putarray($f, 'I'); obj_pushbacknumber($i, 9); obj_pushbacknumber($i, -1); }),
    'IF A of one' => array(Field_e_button, array(Field_e_pushbutton_flag), function ($f, $w) { $mk = obj_putdict($w, 'MK'); obj_putstring($mk, 'CA', 'Go'); $fit = obj_putdict($mk, 'IF'); $a = obj_putarray($fit, 'A'); obj_pushbacknumber($a, 9); obj_put($mk, 'I', pdfdoc_createindirectstream($GLOBALS['doc'], 'x', 1)); }),
    'icon BBox zero' => array(Field_e_button, array(Field_e_pushbutton_flag), function ($f, $w) { $mk = obj_putdict($w, 'MK'); $icon = pdfdoc_createindirectstream($GLOBALS['doc'], 'x', 1); obj_putrect($icon, 'BBox', 0, 0, 0, 0); obj_put($mk, 'I', $icon); obj_putnumber($mk, 'TP', 4); obj_putstring($mk, 'CA', 'Side'); }),
    'check AP N a number' => array(Field_e_check, array(), function ($f, $w) { obj_putnumber(obj_putdict($w, 'AP'), 'N', 3); }),
    'radio CA empty' => array(Field_e_radio, array(), function ($f, $w) { obj_putstring(obj_putdict($w, 'MK'), 'CA', ''); obj_erase($w, 'AP'); }),
);
$index = 0;
foreach ($cases as $what => $case) {
    list($type, $flags, $spoil) = $case;
    $name = 'f' . $index++;
    $field = pdfdoc_fieldcreate($doc, $name, $type);
    foreach ($flags as $flag) field_setflag($field, $flag, true);
    $w = widget_create($s, R(10, 10, 110, 40), $field);
    page_annotpushback($page, $w);
    $spoil(field_getsdfobj($field), annot_getsdfobj($w));
    $results = array();
    foreach (array('refresh' => function () use ($field) { field_refreshappearance($field); },
                   'annot' => function () use ($w) { annot_refreshappearance($w); },
                   'value' => function () use ($field, $type) {
                       if ($type == Field_e_text) field_setvalue($field, 'A value to show');
                       elseif ($type == Field_e_check) field_setvalue($field, true);
                       elseif ($type == Field_e_choice) field_setvalue($field, 'x');
                   }) as $step => $call) {
        $r = thrown($call);
        $results[] = $step . ': ' . ($r === 'no exception' ? 'ok' : $r);
    }
    echo $what, ': ', implode('; ', $results), "\n";
}
$bytes = pdfdoc_save($doc, 0);
$again = new_pdfdoc($bytes, strlen($bytes));
echo 'saved and reopened: ', page_getnumannots(pdfdoc_getpage($again, 1)), " widgets\n";
--EXPECT--
DA a number: refresh: ok; annot: ok; value: ok
DA garbage: refresh: ok; annot: ok; value: ok
DA huge size: refresh: ok; annot: ok; value: ok
DA negative size: refresh: ok; annot: ok; value: ok
DA font no dictionary: refresh: ok; annot: ok; value: ok
Q a name: refresh: ok; annot: ok; value: ok
Q 7: refresh: ok; annot: ok; value: ok
MaxLen a string: refresh: ok; annot: ok; value: ok
MaxLen 1e9: refresh: ok; annot: ok; value: ok
Rect a string: refresh: ok; annot: ok; value: ok
Rect huge: refresh: ok; annot: ok; value: ok
Rect empty: refresh: ok; annot: ok; value: ok
BBox of three: refresh: ok; annot: ok; value: ok
MK a number: refresh: ok; annot: ok; value: ok
MK R 45: refresh: ok; annot: ok; value: ok
BS W -3: refresh: ok; annot: ok; value: ok
BS W 1e9: refresh: ok; annot: ok; value: ok
Opt a dictionary: refresh: ok; annot: ok; value: -3 QVX_FieldSetValueAsString: "x" is none of the options of field "f17"
Opt mixed kinds: refresh: ok; annot: ok; value: ok
Opt of 10^6: refresh: ok; annot: ok; value: -3 QVX_FieldSetValueAsString: "x" is none of the options of field "f19"
TI past the end: refresh: ok; annot: ok; value: -3 QVX_FieldSetValueAsString: "x" is none of the options of field "f20"
I out of range: refresh: ok; annot: ok; value: -3 QVX_FieldSetValueAsString: "x" is none of the options of field "f21"
IF A of one: refresh: ok; annot: ok; value: ok
icon BBox zero: refresh: ok; annot: ok; value: ok
check AP N a number: refresh: ok; annot: ok; value: ok
radio CA empty: refresh: ok; annot: ok; value: ok
saved and reopened: 26 widgets
