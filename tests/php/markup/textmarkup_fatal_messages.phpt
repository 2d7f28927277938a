--TEST--
Text markup, redaction and caret classes: overload and type errors end the script with their messages; a redaction is no text markup; a PDF document where the SDF document goes fails the overloaded create's kind test; other argument counts warn
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/markup_support.inc';
fatal_table(array(
    'new_textmarkup(null);',
    'new_textmarkup();',
    'new_squiggly();',
    'new_squiggly($h, $h);',
    'new_underline(null);',
    'new_highlightannot(null);',
    'new_strikeout($r);',
    'textmarkup_getquadpointcount($x);',
    'textmarkup_getquadpointcount($t);',
    'textmarkup_setquadpoint($h, 0, null);',
    'highlightannot_create($d, $r);',
    'underline_create($s, null);',
    'squiggly_create(null, $r);',
    'strikeout_create($s, $q);',
    'new_redactionannot(null);',
    'redactionannot_setuserepeat($x, 1);',
    'redactionannot_setquadform($x, 1.0);',
    'redactionannot_setappformxo($x, null);',
    'redactionannot_setquadpoint($x, 0, null);',
    'redactionannot_getquadform($h);',
    'new_caret(null);',
    'caret_create($s);',
    'caret_create($s, $r, $r, $r);',
    'caret_create($s, $r, null);',
    'caret_create($d, $r);',
    'caret_getsymbol($t);',
));
echo "counts:\n";
$doc = new_pdfdoc();
$h = highlightannot_create(pdfdoc_getsdfdoc($doc), R(0, 0, 1, 1));
var_dump(textmarkup_getquadpoint($h), highlightannot_create(pdfdoc_getsdfdoc($doc)), caret_getsymbol());
--EXPECTF--
Type error in argument 1 of new_TextMarkup. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_TextMarkup'
No matching function for overloaded 'new_Squiggly'
No matching function for overloaded 'new_Squiggly'
Type error in argument 1 of new_Underline. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_HighlightAnnot. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_StrikeOut'
Type error in argument 1 of TextMarkup_GetQuadPointCount. Expected SWIGTYPE_p_korvane__PDF__Annots__TextMarkup
Type error in argument 1 of TextMarkup_GetQuadPointCount. Expected SWIGTYPE_p_korvane__PDF__Annots__TextMarkup
Type error in argument 3 of TextMarkup_SetQuadPoint. Expected SWIGTYPE_p_korvane__PDF__QuadPoint
Type error in argument 1 of HighlightAnnot_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Underline_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 1 of Squiggly_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of StrikeOut_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 1 of new_RedactionAnnot. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'RedactionAnnot_SetUseRepeat'
No matching function for overloaded 'RedactionAnnot_SetQuadForm'
Type error in argument 2 of RedactionAnnot_SetAppFormXO. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 3 of RedactionAnnot_SetQuadPoint. Expected SWIGTYPE_p_korvane__PDF__QuadPoint
Type error in argument 1 of RedactionAnnot_GetQuadForm. Expected SWIGTYPE_p_korvane__PDF__Annots__RedactionAnnot
Type error in argument 1 of new_Caret. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'Caret_Create'
No matching function for overloaded 'Caret_Create'
Type error in argument 3 of Caret_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
No matching function for overloaded 'Caret_Create'
Type error in argument 1 of Caret_GetSymbol. Expected SWIGTYPE_p_korvane__PDF__Annots__Caret
counts:

Warning: Wrong parameter count for textmarkup_getquadpoint() in %s on line %d

Warning: Wrong parameter count for highlightannot_create() in %s on line %d

Warning: Wrong parameter count for caret_getsymbol() in %s on line %d
NULL
NULL
NULL
