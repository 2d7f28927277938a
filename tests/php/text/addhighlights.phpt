--TEST--
pdfdoc_addhighlights: its text read as a highlight file and every entry's quads found; a text that does not read or an entry its page does not hold is refused whole; making the annotations waits for the annotation layer, so nothing is added
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/text_support.inc';
$doc = text_doc(array(text_search_page(), text_layout_page()));
foreach (array(
    'two entries' => "velmora-highlights 1\n1 4 3\n2 0 5\n",
    'no entry' => "velmora-highlights 1\n",
    'CRLF' => "velmora-highlights 1\r\n1 4 3\r\n",
    'another header' => "<Highlights/>",
    'page 0' => "velmora-highlights 1\n0 4 3\n",
    'length 0' => "velmora-highlights 1\n1 4 0\n",
    'page 3 of 2' => "velmora-highlights 1\n1 4 3\n3 0 1\n",
    'past the page text' => "velmora-highlights 1\n1 4 3\n1 158 2\n",
    'the text cut at a zero byte' => "velmora-highlights 1\n1 4 3\0garbage\n",
    'empty' => '',
) as $name => $text) {
    try {
        pdfdoc_addhighlights($doc, $text);
        echo "$name: added\n";
    } catch (Exception $e) {
        echo "$name: ", $e->getCode(), ' ', $e->getMessage(), "\n";
    }
}
$annots = 0;
for ($i = 1; $i <= pdfdoc_getpagecount($doc); $i++) $annots += obj_findobj(page_getsdfobj(pdfdoc_getpage($doc, $i)), 'Annots') ? 1 : 0;
echo 'modified: ', var_export(pdfdoc_ismodified($doc), true), ', pages with /Annots: ', $annots, "\n";
--EXPECT--
two entries: -3 QVX_PDFDocAddHighlights: making /Highlight annotations needs the annotation layer, which this core does not have yet (2 highlights read and their quads found; nothing was added)
no entry: -3 QVX_PDFDocAddHighlights: making /Highlight annotations needs the annotation layer, which this core does not have yet (0 highlights read and their quads found; nothing was added)
CRLF: -3 QVX_PDFDocAddHighlights: making /Highlight annotations needs the annotation layer, which this core does not have yet (1 highlights read and their quads found; nothing was added)
another header: -3 QVX_PDFDocAddHighlights: the highlights do not start with the line "velmora-highlights 1"
page 0: -3 QVX_PDFDocAddHighlights: line 2 of the highlights holds page 0, position 4, length 3 (pages count from 1, positions from 0, lengths from 1)
length 0: -3 QVX_PDFDocAddHighlights: line 2 of the highlights holds page 1, position 4, length 0 (pages count from 1, positions from 0, lengths from 1)
page 3 of 2: -3 QVX_PDFDocAddHighlights: page 3 is not in the document (it has 2 pages)
past the page text: -3 QVX_PDFDocAddHighlights: position 158 and length 2 lie past the end of page 1's search text (159 units)
the text cut at a zero byte: -3 QVX_PDFDocAddHighlights: making /Highlight annotations needs the annotation layer, which this core does not have yet (1 highlights read and their quads found; nothing was added)
empty: -3 QVX_PDFDocAddHighlights: the highlights do not start with the line "velmora-highlights 1"
modified: false, pages with /Annots: 0
