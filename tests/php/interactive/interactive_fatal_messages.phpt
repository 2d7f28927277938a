--TEST--
Line, polyline, polygon, circle, square, watermark, ink, free-text, movie and link functions: overload and type errors end the script with their messages; each kind's functions refuse the other kinds (only polygons pass for polylines, polylines and polygons for lines); watermarks, movies and links are no markup; other argument counts warn
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/interactive_support.inc';
fatal_table(array(
    // constructors: PHP null reaches the Obj form; no form takes two arguments
    'new_lineannot(null);',
    'new_polyline(null);',
    'new_polygon(null);',
    'new_circle(null);',
    'new_square(null);',
    'new_watermark(null);',
    'new_ink(null);',
    'new_freetext(null);',
    'new_movie(null);',
    'new_link(null);',
    'new_lineannot($r);',
    'new_polygon($o, $o);',
    'new_link(5);',
    // create: the SDF document and a rectangle
    'lineannot_create($d, $r);',
    'lineannot_create($s, null);',
    'polyline_create($d, $r);',
    'polygon_create($s, $pt);',
    'circle_create($d, $r);',
    'square_create($s, null);',
    'watermark_create($d, $r);',
    'ink_create($s, null);',
    'freetext_create($d, $r);',
    'movie_create($d, $r);',
    'link_create($d, $r);',
    'link_create($s, $r, null);',
    'link_create($s, $r, $u, 1);',
    // the kinds each function takes
    'lineannot_getstartpoint($ci);',
    'lineannot_getstartpoint(null);',
    'lineannot_setstartpoint($l, null);',
    'lineannot_setendpoint($pg, $r);',
    'polyline_getvertexcount($l);',
    'polyline_setvertex($pg, 0, null);',
    'polyline_getintentname($sq);',
    'ink_getpathcount($t);',
    'ink_setpoint($i, 0, 0, null);',
    'ink_erase($i, null, $pt, 1.0);',
    'ink_erase($i, $pt, $r, 1.0);',
    'freetext_getfontsize($a);',
    'freetext_settextcolor($f, null, 3);',
    'freetext_setlinecolor($f, $pt, 3);',
    'freetext_setcalloutlinepoints($f, $pt, null);',
    'freetext_setcalloutlinepoints($f, $pt, $pt, null);',
    'freetext_setcalloutlinepoints($f, $pt);',
    'freetext_setintentname($f, 1.0);',
    'freetext_setintentname($f, "1");',
    'freetext_setendingstyle($f, 3.0);',
    'freetext_setendingstyle($f, null);',
    'freetext_setendingstyle($f, true);',
    'movie_settitle($l, "x");',
    'movie_settobeplayed($m, 1);',
    'movie_settobeplayed($m, "1");',
    'movie_istobeplayed($w);',
    'link_setaction($k, null);',
    'link_setaction($k, $o);',
    'link_setquadpoint($k, 0, null);',
    'link_getquadpoint($m, 0);',
    // watermarks, movies and links are annotations, no markup
    'markup_getopacity($w);',
    'markup_getopacity($m);',
    'markup_getopacity($k);',
    'annot_gettype($w); annot_gettype($m); annot_gettype($k); markup_getopacity($i); markup_getopacity($f); markup_getopacity($pg); echo "bases take them";',
));
echo "counts:\n";
$doc = new_pdfdoc();
$s = pdfdoc_getsdfdoc($doc);
$k = link_create($s, R(0, 0, 1, 1));
$m = movie_create($s, R(0, 0, 1, 1));
$f = freetext_create($s, R(0, 0, 1, 1));
var_dump(link_sethighlightingmode($k));
var_dump(freetext_settextcolor($f, new_colorpt()));
var_dump(lineannot_getstartpoint());
var_dump(movie_gettitle($m, 1));
?>
--EXPECTF--
Type error in argument 1 of new_LineAnnot. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_PolyLine. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Polygon. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Circle. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Square. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Watermark. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Ink. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_FreeText. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Movie. Expected SWIGTYPE_p_korvane__SDF__Obj
Type error in argument 1 of new_Link. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_LineAnnot'
No matching function for overloaded 'new_Polygon'
No matching function for overloaded 'new_Link'
Type error in argument 1 of LineAnnot_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of LineAnnot_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 1 of PolyLine_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Polygon_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 1 of Circle_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Square_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 1 of Watermark_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 2 of Ink_Create. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 1 of FreeText_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
Type error in argument 1 of Movie_Create. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
No matching function for overloaded 'Link_Create'
Type error in argument 3 of Link_Create. Expected SWIGTYPE_p_korvane__PDF__Action
No matching function for overloaded 'Link_Create'
Type error in argument 1 of LineAnnot_GetStartPoint. Expected SWIGTYPE_p_korvane__PDF__Annots__LineAnnot
this pointer is NULL
Type error in argument 2 of LineAnnot_SetStartPoint. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 2 of LineAnnot_SetEndPoint. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 1 of PolyLine_GetVertexCount. Expected SWIGTYPE_p_korvane__PDF__Annots__PolyLine
Type error in argument 3 of PolyLine_SetVertex. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 1 of PolyLine_GetIntentName. Expected SWIGTYPE_p_korvane__PDF__Annots__PolyLine
Type error in argument 1 of Ink_GetPathCount. Expected SWIGTYPE_p_korvane__PDF__Annots__Ink
Type error in argument 4 of Ink_SetPoint. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 2 of Ink_Erase. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 3 of Ink_Erase. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 1 of FreeText_GetFontSize. Expected SWIGTYPE_p_korvane__PDF__Annots__FreeText
Type error in argument 2 of FreeText_SetTextColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 2 of FreeText_SetLineColor. Expected SWIGTYPE_p_korvane__PDF__ColorPt
Type error in argument 3 of FreeText_SetCalloutLinePoints. Expected SWIGTYPE_p_korvane__PDF__Point
Type error in argument 4 of FreeText_SetCalloutLinePoints. Expected SWIGTYPE_p_korvane__PDF__Point
No matching function for overloaded 'FreeText_SetCalloutLinePoints'
No matching function for overloaded 'FreeText_SetIntentName'
No matching function for overloaded 'FreeText_SetIntentName'
No matching function for overloaded 'FreeText_SetEndingStyle'
No matching function for overloaded 'FreeText_SetEndingStyle'
No matching function for overloaded 'FreeText_SetEndingStyle'
Type error in argument 1 of Movie_SetTitle. Expected SWIGTYPE_p_korvane__PDF__Annots__Movie
No matching function for overloaded 'Movie_SetToBePlayed'
No matching function for overloaded 'Movie_SetToBePlayed'
Type error in argument 1 of Movie_IsToBePlayed. Expected SWIGTYPE_p_korvane__PDF__Annots__Movie
Type error in argument 2 of Link_SetAction. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 2 of Link_SetAction. Expected SWIGTYPE_p_korvane__PDF__Action
Type error in argument 3 of Link_SetQuadPoint. Expected SWIGTYPE_p_korvane__PDF__QuadPoint
Type error in argument 1 of Link_GetQuadPoint. Expected SWIGTYPE_p_korvane__PDF__Annots__Link
Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup
Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup
Type error in argument 1 of Markup_GetOpacity. Expected SWIGTYPE_p_korvane__PDF__Annots__Markup
no fatal error: bases take them
counts:

Warning: Wrong parameter count for link_sethighlightingmode() in %s on line %d
NULL

Warning: Wrong parameter count for freetext_settextcolor() in %s on line %d
NULL

Warning: Wrong parameter count for lineannot_getstartpoint() in %s on line %d
NULL

Warning: Wrong parameter count for movie_gettitle() in %s on line %d
NULL
