--TEST--
PDF documents, pages, page sets, page iterators and page vectors: overload and type errors end the script with their messages
--FILE--
<?php
$cases = array(
    'new_pdfdoc(null);',
    'new_pdfdoc(5);',
    'new_pdfdoc("x", "5");',
    'new_pdfdoc(new_obj());',
    'pdfdoc_close(null);',
    'pdfdoc_close(new_sdfdoc());',
    'pdfdoc_getsdfdoc(new_sdfdoc());',
    'pdfdoc_save(new_pdfdoc(), null, 0);',
    'pdfdoc_save(new_pdfdoc(), "x.pdf", 1.0);',
    'pdfdoc_save(new_pdfdoc(), "x.pdf");',
    'pdfdoc_createinternal(null);',
    'pdfdoc_createinternal(5);',
    'pdfdoc_mp_doc_set(new_pdfdoc(), null);',
    'pdfdoc_mp_doc_set(new_pdfdoc(), sdfdoc_mp_doc_get(new_sdfdoc()));',
    'pdfdoc_getpageiterator(new_pdfdoc(), 3.0);',
    'pdfdoc_pageremove(new_pdfdoc(), null);',
    'pdfdoc_pageinsert(new_pdfdoc(), null, new_page());',
    'pdfdoc_pageinsert(new_pdfdoc(), new_pageiterator(), null);',
    'pdfdoc_insertpages(new_pdfdoc(), 1, null, new_pageset(), 0);',
    'pdfdoc_insertpages(new_pdfdoc(), 1, new_pdfdoc(), null, 0);',
    'pdfdoc_insertpages(new_pdfdoc(), 1, new_pdfdoc(), new_pageset(), 0.0);',
    'pdfdoc_insertpages(new_pdfdoc(), 1, new_pdfdoc(), 1, 2);',
    'pdfdoc_movepages(new_pdfdoc(), 1, new_pdfdoc(), 1, 1, "0");',
    'pdfdoc_pagepushfront(new_pdfdoc(), null);',
    'pdfdoc_pagepushback(new_pdfdoc(), new_obj());',
    'pdfdoc_importpages(new_pdfdoc(), null);',
    'pdfdoc_importpages(new_pdfdoc(), new_vectorpage(), 1);',
    'pdfdoc_importpages(new_pdfdoc(), array());',
    'pdfdoc_pagecreate(new_pdfdoc(), null);',
    'pdfdoc_pagecreate(new_pdfdoc(), 0, 0, 612, 792);',
    'pdfdoc_createindirectstring(new_pdfdoc(), 5);',
    'pdfdoc_createindirectstring(new_pdfdoc(), "abc", "3");',
    'pdfdoc_createindirectstream(new_pdfdoc(), null);',
    'pdfdoc_createindirectstream(new_pdfdoc(), new_filterreader(), null);',
    'pdfdoc_createindirectstream(new_pdfdoc(), "abc", 3, null);',
    'pdfdoc_createindirectstream(new_pdfdoc(), "abc", 3.0);',
    'pdfdoc_trylock(new_pdfdoc(), 1.5);',
    'pdfdoc_trylockread(new_pdfdoc(), "5");',
    'new_page(null);',
    'new_page(5);',
    'new_page(new_page(), 1);',
    'page_isvalid(null);',
    'page_isvalid(new_obj());',
    'page_getdefaultmatrix(new_page(), 1);',
    'page_getdefaultmatrix(new_page(), true, 1.0);',
    'page_getpagewidth(new_page(), "1");',
    'page_getpageheight(new_page(), 1.0);',
    'page_setbox(new_page(), 0, null);',
    'page_mp_page_set(new_page(), null);',
    'new_pageset(null);',
    'new_pageset(2.5);',
    'new_pageset("1", 2);',
    'pageset_addrange(new_pageset(), 1);',
    'pageset_addrange(new_obj(), 1, 2);',
    'pageset_addpage(new_obj(), 1);',
    'pageset_destroy(null);',
    'pageset_mp_impl_get(new_obj());',
    'pageset_mp_impl_set(new_pageset(), null);',
    'new_pageiterator(null);',
    'new_pageiterator(5);',
    'new_pageiterator(new_pageiterator(), 1);',
    'pageiterator_next(new_obj());',
    'pageiterator_current(null);',
    'pageiterator_mp_impl_set(new_pageiterator(), null);',
    'new_vectorpage(2.0);',
    'vectorpage_push(new_vectorpage(), null);',
    'vectorpage_set(new_vectorpage(1), 0, new_obj());',
    'vectorpage_size(new_vectorobj());',
);
foreach ($cases as $code) {
    $out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
    if (preg_match('/Fatal error: (.*) in Command line code on line \d+/', $out, $m)) echo $m[1], "\n";
    else echo trim($out), "\n";
}
// Functions without overloads given another count warn and return null.
var_dump(pdfdoc_getpagecount(), pageiterator_next());
--EXPECTF--
Type error in argument 1 of new_PDFDoc. Expected SWIGTYPE_p_korvane__SDF__SDFDoc
No matching function for overloaded 'new_PDFDoc'
No matching function for overloaded 'new_PDFDoc'
No matching function for overloaded 'new_PDFDoc'
this pointer is NULL
Type error in argument 1 of PDFDoc_Close. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 1 of PDFDoc_GetSDFDoc. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 2 of PDFDoc_Save. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'PDFDoc_Save'
No matching function for overloaded 'PDFDoc_Save'
Type error in argument 1 of PDFDoc_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 1 of PDFDoc_CreateInternal. Expected SWIGTYPE_p_ptrdiff_t
Type error in argument 2 of PDFDoc_mp_doc_set. Expected SWIGTYPE_p_QVX_PDFDoc
Type error in argument 2 of PDFDoc_mp_doc_set. Expected SWIGTYPE_p_QVX_PDFDoc
No matching function for overloaded 'PDFDoc_GetPageIterator'
Type error in argument 2 of PDFDoc_PageRemove. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__PDF__Page_t
Type error in argument 2 of PDFDoc_PageInsert. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__PDF__Page_t
Type error in argument 3 of PDFDoc_PageInsert. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 3 of PDFDoc_InsertPages. Expected SWIGTYPE_p_korvane__PDF__PDFDoc
Type error in argument 4 of PDFDoc_InsertPages. Expected SWIGTYPE_p_korvane__PDF__PageSet
No matching function for overloaded 'PDFDoc_InsertPages'
No matching function for overloaded 'PDFDoc_InsertPages'
No matching function for overloaded 'PDFDoc_MovePages'
Type error in argument 2 of PDFDoc_PagePushFront. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of PDFDoc_PagePushBack. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 2 of PDFDoc_ImportPages. Expected SWIGTYPE_p_std__vectorT_korvane__PDF__Page_t
No matching function for overloaded 'PDFDoc_ImportPages'
No matching function for overloaded 'PDFDoc_ImportPages'
Type error in argument 2 of PDFDoc_PageCreate. Expected SWIGTYPE_p_korvane__PDF__Rect
No matching function for overloaded 'PDFDoc_PageCreate'
No matching function for overloaded 'PDFDoc_CreateIndirectString'
No matching function for overloaded 'PDFDoc_CreateIndirectString'
Type error in argument 2 of PDFDoc_CreateIndirectStream. Expected SWIGTYPE_p_korvane__Filters__FilterReader
Type error in argument 3 of PDFDoc_CreateIndirectStream. Expected SWIGTYPE_p_korvane__Filters__Filter
Type error in argument 4 of PDFDoc_CreateIndirectStream. Expected SWIGTYPE_p_korvane__Filters__Filter
No matching function for overloaded 'PDFDoc_CreateIndirectStream'
No matching function for overloaded 'PDFDoc_TryLock'
No matching function for overloaded 'PDFDoc_TryLockRead'
Type error in argument 1 of new_Page. Expected SWIGTYPE_p_korvane__SDF__Obj
No matching function for overloaded 'new_Page'
No matching function for overloaded 'new_Page'
this pointer is NULL
Type error in argument 1 of Page_IsValid. Expected SWIGTYPE_p_korvane__PDF__Page
No matching function for overloaded 'Page_GetDefaultMatrix'
No matching function for overloaded 'Page_GetDefaultMatrix'
No matching function for overloaded 'Page_GetPageWidth'
No matching function for overloaded 'Page_GetPageHeight'
Type error in argument 3 of Page_SetBox. Expected SWIGTYPE_p_korvane__PDF__Rect
Type error in argument 2 of Page_mp_page_set. Expected SWIGTYPE_p_QVX_Page
Type error in argument 1 of new_PageSet. Expected SWIGTYPE_p_QVX_PageSet
No matching function for overloaded 'new_PageSet'
No matching function for overloaded 'new_PageSet'
No matching function for overloaded 'PageSet_AddRange'
No matching function for overloaded 'PageSet_AddRange'
Type error in argument 1 of PageSet_AddPage. Expected SWIGTYPE_p_korvane__PDF__PageSet
this pointer is NULL
Type error in argument 1 of PageSet_mp_impl_get. Expected SWIGTYPE_p_korvane__PDF__PageSet
Type error in argument 2 of PageSet_mp_impl_set. Expected SWIGTYPE_p_QVX_PageSet
Type error in argument 1 of new_PageIterator. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__PDF__Page_t
No matching function for overloaded 'new_PageIterator'
No matching function for overloaded 'new_PageIterator'
Type error in argument 1 of PageIterator_Next. Expected SWIGTYPE_p_korvane__Common__IteratorT_korvane__PDF__Page_t
this pointer is NULL
Type error in argument 2 of PageIterator_mp_impl_set. Expected SWIGTYPE_p_QVX_Iterator
No matching function for overloaded 'new_VectorPage'
Type error in argument 2 of VectorPage_push. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 3 of VectorPage_set. Expected SWIGTYPE_p_korvane__PDF__Page
Type error in argument 1 of VectorPage_size. Expected SWIGTYPE_p_std__vectorT_korvane__PDF__Page_t

Warning: Wrong parameter count for pdfdoc_getpagecount() in %s on line %d

Warning: Wrong parameter count for pageiterator_next() in %s on line %d
NULL
NULL
