--TEST--
elementreader_begin's five forms in their dispatch order, the two with an optional-content context among them: which reads through the context, null contexts, contexts of another document, borrowed, emptied and destroyed ones
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/content_support.inc';
// One square in group G (off in the default configuration), one outside.
$content = "/OC /G BDC 0 0 5 5 re f EMC 0 0 6 6 re f";
$doc = content_doc($content, '/Properties << /G 5 0 R >>', array(
    1 => '<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >> >>',
    5 => '<< /Type /OCG /Name (G) >>',
));
$page = pdfdoc_getpage($doc, 1);
$stream = obj_findobj(page_getsdfobj($page), "Contents");
$resources = obj_findobj(page_getsdfobj($page), "Resources");
$context = new_context(pdfdoc_getocgconfig($doc));
$other_doc = new_pdfdoc();
group_create($other_doc, "Elsewhere");
$elsewhere = new_context(pdfdoc_getocgconfig($other_doc));
$emptied = new_context(pdfdoc_getocgconfig($doc));
context_destroy($emptied);
$borrowed = new_context(context_mp_obj_get($context));
$gone = new_context(pdfdoc_getocgconfig($doc));
$dangling = new_context(context_mp_obj_get($gone));
context_destroy($gone);

// Whether the square in G and the one outside show, as read.
function shown($reader) {
    $out = '';
    while (($e = elementreader_next($reader)) !== null)
        if (element_gettype($e) == Element_e_path) $out .= element_isocvisible($e) ? 'shown ' : 'hidden ';
    return rtrim($out);
}
$reader = new_elementreader();
$rows = array(
    '1 (page)' => array($page),
    '2 (content)' => array($stream),
    '3 (content, resources)' => array($stream, $resources),
    '4 (page, context)' => array($page, $context),
    '4 (page, null)' => array($page, null),
    '5 (content, resources, context)' => array($stream, $resources, $context),
    '5 (content, resources, null)' => array($stream, $resources, null),
    '4, a context of another document' => array($page, $elsewhere),
    '4, a borrowing context' => array($page, $borrowed),
    '4, an emptied context' => array($page, $emptied),
    '5, a borrower of a destroyed one' => array($stream, $resources, $dangling),
);
foreach ($rows as $name => $args) {
    try {
        call_user_func_array('elementreader_begin', array_merge(array($reader), $args));
        echo "$name: ", shown($reader), "\n";
    } catch (Exception $e) {
        echo "$name: ", $e->getMessage(), "\n";
    }
}

// The reading borrows the context: states set after Begin are those the
// elements answer by; a context destroyed or released while the reading
// uses it makes their visibility an error, and reading goes on.
elementreader_begin($reader, $page, $context);
$in = elementreader_next($reader);
$path = elementreader_next($reader);
$groups = pdfdoc_getocgs($doc);
context_setstate($context, new_group(obj_getat($groups, 0)), true);
var_dump(element_isocvisible($path));
context_destroy($context);
foreach (array('in G' => $path, 'the marked content' => $in) as $what => $e) {
    try { var_dump(element_isocvisible($e)); }
    catch (Exception $x) { echo "$what: ", $x->getMessage(), "\n"; }
}
echo 'read on: ', element_gettype(elementreader_next($reader)), ' ', element_gettype(elementreader_next($reader)), "\n";
$kept = new_context(pdfdoc_getocgconfig($doc));
elementreader_begin($reader, $stream, $resources, $kept);
elementreader_next($reader);
$e = elementreader_next($reader);
unset($kept);
try { var_dump(element_isocvisible($e)); }
catch (Exception $x) { echo "released: ", $x->getMessage(), "\n"; }
--EXPECT--
1 (page): shown shown
2 (content): shown shown
3 (content, resources): shown shown
4 (page, context): hidden shown
4 (page, null): shown shown
5 (content, resources, context): hidden shown
5 (content, resources, null): shown shown
4, a context of another document: shown shown
4, a borrowing context: hidden shown
4, an emptied context: shown shown
5, a borrower of a destroyed one: QVX_ElementReaderBegin: invalid optional-content context handle: it was destroyed, or the value is no context
bool(true)
in G: QVX_ElementIsOCVisible: invalid optional-content context handle: it was destroyed, or the value is no context
the marked content: QVX_ElementIsOCVisible: invalid optional-content context handle: it was destroyed, or the value is no context
read on: 13 1
released: QVX_ElementIsOCVisible: invalid optional-content context handle: it was destroyed, or the value is no context
