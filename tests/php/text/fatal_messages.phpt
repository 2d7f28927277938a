--TEST--
text extraction, highlights, search and bitmaps: overload and type errors end the script with their messages; wrong counts draw the engine's warning
--FILE--
<?php
$page = '$d = new_pdfdoc(); pdfdoc_pagepushback($d, pdfdoc_pagecreate($d)); $p = pdfdoc_getpage($d, 1); ';
$cases = array(
    'textextractor_begin(new_textextractor(), null);',
    'textextractor_begin(null, null);',
    $page . 'textextractor_begin(new_textextractor(), $p, null, 1.0);',
    $page . 'textextractor_begin(new_textextractor(), $p, new_point());',
    'textextractor_begin(new_textextractor());',
    'textextractor_getastext(new_textextractor(), 1);',
    'textextractor_getasxml(new_textextractor(), true);',
    'textextractor_gettextunderannot(new_textextractor(), null);',
    'textextractor_gettextunderannot(new_textextractor(), new_rect());',
    'textextractor_gettextunderannot(null, null);',
    'textextractor_getwordcount(new_rect());',
    'textextractor_getwordcount(null);',
    'new_textextractor(1); echo "returned\n";',
    'style_getfont(null);',
    'style_getfont(new_word());',
    'new_style(null);',
    'new_style(new_word());',
    'new_style(1, 2);',
    'style_mp_style_set(new_style(), new_word());',
    'new_word(new_word());',
    'new_word(null);',
    'word_getbbox(new_line());',
    'word_mp_word_set(new_word(), null);',
    'new_line(new_line());',
    'new_line(null);',
    'line_mp_line_set(new_line(), null);',
    'line_getword(new_line());',
    'new_highlight(1, 2);',
    'new_highlight(1.0, 2, 3);',
    'new_highlight(null);',
    'highlight_page_num_get(new_highlights());',
    'new_highlights(null);',
    'new_highlights(5);',
    'highlights_createinternal(5);',
    'highlights_createinternal(null);',
    'highlights_mp_highlights_set(new_highlights(), null);',
    'highlights_add(new_highlights(), null);',
    'highlights_begin(new_highlights(), null);',
    'highlights_load(new_highlights());',
    'textsearch_begin(new_textsearch(), null, "a", 0);',
    'textsearch_begin(new_textsearch(), new_pdfdoc(), "a", "0");',
    'textsearch_begin(new_textsearch(), new_pdfdoc(), "a", 0.0);',
    'textsearch_begin(new_textsearch(), new_pdfdoc(), null, 0);',
    'textsearch_begin(new_textsearch(), new_pdfdoc(), "a", 0, 1.0);',
    'textsearch_begin(new_textsearch(), new_pdfdoc());',
    'textsearch_run(new_searchresult());',
    'new_textsearch(1); echo "returned\n";',
    'new_searchresult(null);',
    'new_searchresult(1, null, "a", "b", new_highlights());',
    'new_searchresult(1, 2, "a", "b", new_highlights());',
    'new_searchresult(1.0, null, "a", "b", new_highlights());',
    'searchresult_isfound(null);',
    'new_bitmapinfo(null);',
    'new_bitmapinfo(2, 3, 8, 72, "x");',
    'new_bitmapinfo(2, 3, 8, 72.0, null);',
    'new_bitmapinfo("2", 3, 8, 72.0, "x");',
    'new_bitmapinfo();',
    'bitmapinfo_getbuffer(null);',
    'bitmapinfo_getbuffer(new_highlights());',
    'bitmapinfo_width_get(new_bitmapinfo(1, 1, 1, 1.0, "x"), 1); echo "returned\n";',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    elseif (preg_match('/Warning: (.*) in Command line code on line \d+/', $out, $m)) echo 'warning: ', $m[1], ' / ', trim(preg_replace('/.*Warning:.*\n/', '', $out)), "\n";
    else echo trim($out), "\n";
}
--EXPECT--
Type error in argument 2 of TextExtractor_Begin. Expected SWIGTYPE_p_korvane__PDF__Page
this pointer is NULL
No matching function for overloaded 'TextExtractor_Begin'
No matching function for overloaded 'TextExtractor_Begin'
No matching function for overloaded 'TextExtractor_Begin'
No matching function for overloaded 'TextExtractor_GetAsText'
No matching function for overloaded 'TextExtractor_GetAsXML'
Type error in argument 2 of TextExtractor_GetTextUnderAnnot. Expected SWIGTYPE_p_korvane__PDF__Annot
Type error in argument 2 of TextExtractor_GetTextUnderAnnot. Expected SWIGTYPE_p_korvane__PDF__Annot
this pointer is NULL
Type error in argument 1 of TextExtractor_GetWordCount. Expected SWIGTYPE_p_korvane__PDF__TextExtractor
this pointer is NULL
warning: Wrong parameter count for new_textextractor() / returned
this pointer is NULL
Type error in argument 1 of Style_GetFont. Expected SWIGTYPE_p_Style
Type error in argument 1 of new_Style. Expected SWIGTYPE_p_Style
No matching function for overloaded 'new_Style'
No matching function for overloaded 'new_Style'
Type error in argument 2 of Style_mp_style_set. Expected SWIGTYPE_p_QVX_TextExtractorStyle
No matching function for overloaded 'new_Word'
Type error in argument 1 of new_Word. Expected SWIGTYPE_p_QVX_TextExtractorWord
Type error in argument 1 of Word_GetBBox. Expected SWIGTYPE_p_Word
Type error in argument 2 of Word_mp_word_set. Expected SWIGTYPE_p_QVX_TextExtractorWord
No matching function for overloaded 'new_Line'
Type error in argument 1 of new_Line. Expected SWIGTYPE_p_QVX_TextExtractorLine
Type error in argument 2 of Line_mp_line_set. Expected SWIGTYPE_p_QVX_TextExtractorLine
warning: Wrong parameter count for line_getword() / 
No matching function for overloaded 'new_Highlight'
No matching function for overloaded 'new_Highlight'
Type error in argument 1 of new_Highlight. Expected SWIGTYPE_p_Highlight
Type error in argument 1 of Highlight_page_num_get. Expected SWIGTYPE_p_Highlight
Type error in argument 1 of new_Highlights. Expected SWIGTYPE_p_korvane__PDF__Highlights
No matching function for overloaded 'new_Highlights'
Type error in argument 1 of Highlights_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 1 of Highlights_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of Highlights_mp_highlights_set. Expected SWIGTYPE_p_QVX_Highlights
Type error in argument 2 of Highlights_Add. Expected SWIGTYPE_p_korvane__PDF__Highlights
Type error in argument 2 of Highlights_Begin. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
warning: Wrong parameter count for highlights_load() / 
Type error in argument 2 of TextSearch_Begin. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
No matching function for overloaded 'TextSearch_Begin'
No matching function for overloaded 'TextSearch_Begin'
No matching function for overloaded 'TextSearch_Begin'
No matching function for overloaded 'TextSearch_Begin'
No matching function for overloaded 'TextSearch_Begin'
Type error in argument 1 of TextSearch_Run. Expected SWIGTYPE_p_korvane__PDF__TextSearch
warning: Wrong parameter count for new_textsearch() / returned
Type error in argument 1 of new_SearchResult. Expected SWIGTYPE_p_korvane__PDF__SearchResult
Type error in argument 2 of new_SearchResult. Expected SWIGTYPE_p_QVX_TextSearchResultCode
No matching function for overloaded 'new_SearchResult'
No matching function for overloaded 'new_SearchResult'
this pointer is NULL
Type error in argument 1 of new_BitmapInfo. Expected SWIGTYPE_p_korvane__PDF__BitmapInfo
No matching function for overloaded 'new_BitmapInfo'
No matching function for overloaded 'new_BitmapInfo'
No matching function for overloaded 'new_BitmapInfo'
No matching function for overloaded 'new_BitmapInfo'
this pointer is NULL
Type error in argument 1 of BitmapInfo_GetBuffer. Expected SWIGTYPE_p_korvane__PDF__BitmapInfo
warning: Wrong parameter count for bitmapinfo_width_get() / returned
