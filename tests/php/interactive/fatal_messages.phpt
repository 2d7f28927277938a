--TEST--
Widget and Screen: type, null and overload errors end the script with their messages; a widget is no screen and a screen no widget; other argument counts warn
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/widget_support.inc';
fatal_table(array(
    'new_widget(null);',
    'new_widget($w, $w);',
    'new_widget(1);',
    'widget_create(null, $r, $f);',
    'widget_create($s, null, $f);',
    'widget_create($s, $r, null);',
    'widget_getfield(null);',
    'widget_getfield($sc);',
    'widget_getbordercolor($a);',
    'widget_sethighlightingmode($w, 1.0);',
    'widget_sethighlightingmode($w, "1");',
    'widget_setaction($w, null);',
    'widget_setbordercolor($w, null, 3);',
    'widget_setbackgroundcolor($w, null, 3);',
    'widget_setstaticicon($w, null);',
    'widget_setrollovericon($w, null);',
    'widget_setmousedownicon($w, null);',
    'new_screen(null);',
    'new_screen($sc, 1);',
    'screen_create(null, $r);',
    'screen_create($s, null);',
    'screen_gettitle(null);',
    'screen_gettitle($w);',
    'screen_setaction($sc, null);',
    'screen_setbordercolor($sc, null, 1);',
    'screen_setbackgroundcolor($sc, null, 1);',
    'screen_setstaticicon($sc, null);',
    'screen_setrollovericon($sc, null);',
    'screen_setmousedownicon($sc, null);',
    'screen_getfitfull($w);',
));
echo "counts:\n";
$d = new_pdfdoc();
$s = pdfdoc_getsdfdoc($d);
$f = pdfdoc_fieldcreate($d, 't', Field_e_text);
$w = widget_create($s, R(0, 0, 10, 10), $f);
var_dump(widget_setbordercolor($w, new_colorpt(1.0)), widget_create($s, R(0, 0, 1, 1)),
    screen_create($s, R(0, 0, 1, 1), 1), widget_getfield());
echo 'still one widget: ', obj_size(obj_findobj(field_getsdfobj($f), 'Kids')), ' border ', widget_getbordercolorcompnum($w), "\n";
--EXPECTF--
Type error in argument 1 of new_Widget. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Widget'
No matching function for overloaded 'new_Widget'
Type error in argument 1 of Widget_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Widget_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 3 of Widget_Create. Expected SWIGTYPE_p_korvane__PDF__Field
this pointer is NULL
Type error in argument 1 of Widget_GetField. Expected SWIGTYPE_p_korvane__PDF__Annots__Widget
Type error in argument 1 of Widget_GetBorderColor. Expected SWIGTYPE_p_korvane__PDF__Annots__Widget
No matching function for overloaded 'Widget_SetHighlightingMode'
No matching function for overloaded 'Widget_SetHighlightingMode'
Type error in argument 2 of Widget_SetAction. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 2 of Widget_SetBorderColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of Widget_SetBackgroundColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of Widget_SetStaticIcon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Widget_SetRolloverIcon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Widget_SetMouseDownIcon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Screen. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Screen'
Type error in argument 1 of Screen_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Screen_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
this pointer is NULL
Type error in argument 1 of Screen_GetTitle. Expected SWIGTYPE_p_korvane__PDF__Annots__Screen
Type error in argument 2 of Screen_SetAction. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 2 of Screen_SetBorderColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of Screen_SetBackgroundColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of Screen_SetStaticIcon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Screen_SetRolloverIcon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 2 of Screen_SetMouseDownIcon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of Screen_GetFitFull. Expected SWIGTYPE_p_korvane__PDF__Annots__Screen
counts:

Warning: Wrong parameter count for widget_setbordercolor() in %s on line %d

Warning: Wrong parameter count for widget_create() in %s on line %d

Warning: Wrong parameter count for screen_create() in %s on line %d

Warning: Wrong parameter count for widget_getfield() in %s on line %d
NULL
NULL
NULL
NULL
still one widget: 1 border 0
