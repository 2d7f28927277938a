--TEST--
Markup, Popup and the note, sound, stamp and attachment classes: overload and type errors end the script with their messages; markup functions refuse popups and the base type; other argument counts warn
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/markup_support.inc';
fatal_table(array(
    'new_markup(null);',
    'new_markup($r);',
    'markup_getopacity($p);',
    'markup_getopacity($a);',
    'markup_getopacity(null);',
    'markup_settitle($t, 5);',
    'markup_setpopup($t, null);',
    'markup_setpopup($t, $t);',
    'markup_setcreationdates($t, null);',
    'markup_setinteriorcolor($t, null, 3);',
    'markup_setcontentrect($t, null);',
    'markup_setpadding($t, 5);',
    'markup_setpadding($t, null);',
    'markup_setbordereffect($t, 1.0);',
    'markup_setbordereffectintensity($t, 1);',
    'new_popup(null);',
    'popup_create($d, $r);',
    'popup_create($s, null);',
    'popup_setparent($p, null);',
    'popup_isopen($t);',
    'new_text(null);',
    'text_create($s, $r, 5);',
    'text_create($s, null);',
    'text_create($s, new_point(1.0, 2.0), null);',
    'text_seticon($t, 2.0);',
    'text_setstate($t, 1);',
    'text_isopen($a);',
    'text_isopen($so);',
    'new_sound(null);',
    'sound_create($s, $r, 1.0);',
    'sound_setsoundstream($so, null);',
    'sound_seticon($so, null);',
    'new_rubberstamp(null);',
    'rubberstamp_create($s, $r, "Draft");',
    'rubberstamp_geticon($t);',
    'new_fileattachment(null);',
    'fileattachment_create($s, $r, null);',
    'fileattachment_create($s, $r, "x", 2.5);',
    'fileattachment_seticon($fa, "Tag");',
    'fileattachment_export($fa, null);',
    'fileattachment_setfilespec($fa, null);',
));
echo "counts:\n";
$doc = new_pdfdoc();
$t = text_create(pdfdoc_getsdfdoc($doc), R(0, 0, 1, 1));
var_dump(markup_setinteriorcolor($t, new_colorpt()), text_setstatemodel($t), popup_create(pdfdoc_getsdfdoc($doc), R(0, 0, 1, 1), 3));
--EXPECTF--
Type error in argument 1 of new_Markup. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Markup'
Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup
Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup
this pointer is NULL
No matching function for overloaded 'Markup_SetTitle'
Type error in argument 2 of Markup_SetPopup. Expected SWIGTYPE_p_korvane__PDF__Annots__Popup
Type error in argument 2 of Markup_SetPopup. Expected SWIGTYPE_p_korvane__PDF__Annots__Popup
Type error in argument 2 of Markup_SetCreationDates. Expected SWIGTYPE_p_korvane__PDF__Date
Type error in argument 2 of Markup_SetInteriorColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of Markup_SetContentRect. Expected SWIGTYPE_p_korvane__PDF__Rect
No matching function for overloaded 'Markup_SetPadding'
Type error in argument 2 of Markup_SetPadding. Expected SWIGTYPE_p_korvane__PDF__Rect
No matching function for overloaded 'Markup_SetBorderEffect'
No matching function for overloaded 'Markup_SetBorderEffectIntensity'
Type error in argument 1 of new_Popup. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of Popup_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Popup_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 2 of Popup_SetParent. Expected SWIGTYPE_p_korvane__PDF__Annot
Type error in argument 1 of Popup_IsOpen. Expected SWIGTYPE_p_korvane__PDF__Annots__Popup
Type error in argument 1 of new_Text. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Text_Create'
Type error in argument 2 of Text_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
No matching function for overloaded 'Text_Create'
No matching function for overloaded 'Text_SetIcon'
No matching function for overloaded 'Text_SetState'
Type error in argument 1 of Text_IsOpen. Expected SWIGTYPE_p_korvane__PDF__Annots__Text
Type error in argument 1 of Text_IsOpen. Expected SWIGTYPE_p_korvane__PDF__Annots__Text
Type error in argument 1 of new_Sound. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Sound_Create'
Type error in argument 2 of Sound_SetSoundStream. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Sound_SetIcon'
Type error in argument 1 of new_RubberStamp. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'RubberStamp_Create'
Type error in argument 1 of RubberStamp_GetIcon. Expected SWIGTYPE_p_korvane__PDF__Annots__RubberStamp
Type error in argument 1 of new_FileAttachment. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 3 of FileAttachment_Create. Expected SWIGTYPE_p_korvane__PDF__FileSpec
No matching function for overloaded 'FileAttachment_Create'
No matching function for overloaded 'FileAttachment_SetIcon'
No matching function for overloaded 'FileAttachment_Export'
Type error in argument 2 of FileAttachment_SetFileSpec. Expected SWIGTYPE_p_korvane__PDF__FileSpec
counts:

Warning: Wrong parameter count for markup_setinteriorcolor() in %s on line %d

Warning: Wrong parameter count for text_setstatemodel() in %s on line %d

Warning: Wrong parameter count for popup_create() in %s on line %d
NULL
NULL
NULL
