--TEST--
Renderers' error reports: faults of a page reach the script's Callback as "page N: ...", at most 100 a call; the renderer keeps its Callback; hooks that reuse the renderer or change the document
--FILE--
<?php
require getenv('VLM_PHPT_DIR') . '/render_support.inc';

// Two pages whose content draws an image that does not decode, `count`
// times on page 2; the rest of the page is drawn.
function faulty($count) {
    $image = array('<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB ' .
        '/BitsPerComponent 8 /Filter /DCTDecode >>', 'not a JPEG stream');
    $content = '0 g 0 0 5 5 re f ' . str_repeat("q 10 0 0 10 0 0 cm /Im1 Do Q\n", $count);
    $bytes = render_pdf(array(
        1 => '<< /Type /Catalog /Pages 2 0 R >>',
        2 => '<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>',
        3 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 7 0 R >>',
        4 => array('<<>>', $content),
        5 => $image,
        6 => '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R ' .
            '/Resources << /XObject << /Im1 5 0 R >> >> >>',
        7 => array('<<>>', '0 g 0 0 1 1 re f'),
    ));
    return new_pdfdoc($bytes, strlen($bytes));
}

class Reports {
    public $seen = array();
    public $then = null;
    function ErrorReportProc($message) {
        $this->seen[] = $message;
        if ($this->then) {
            $then = $this->then;
            try {
                $then();
                $this->seen[] = 'hook call done';
            } catch (Exception $e) {
                $this->seen[] = 'in the hook: ' . $e->getMessage();
            }
        }
    }
    function show($what) {
        $n = count($this->seen);
        echo "$what: $n reports", $n ? ', first "' . $this->seen[0] . '", last "' . $this->seen[$n - 1] . '"' : '', "\n";
        $this->seen = array();
    }
}

$doc = faulty(3);
$d = new_pdfdraw(72.0);
$reports = new Reports();
// The renderer's resource keeps the Callback alive: the script's own
// variable may go.
$cb = new_callback($reports);
pdfdraw_seterrorreportproc($d, $cb);
unset($cb);
$flat = render_export_file($d, pdfdoc_getpage($doc, 1));
$reports->show('page 1');
$flat = render_export_file($d, pdfdoc_getpage($doc, 2));
$reports->show('page 2');
echo 'the rest drawn: ', render_pixel($flat, 30, 3, 0, 9), "\n";
// At most 100 a call, then one line saying so.
$many = faulty(150);
render_export_file($d, pdfdoc_getpage($many, 2));
$reports->show('150 faults');
// PHP null: no reports any more, and the Callback is let go.
pdfdraw_seterrorreportproc($d, null);
render_export_file($d, pdfdoc_getpage($doc, 2));
$reports->show('after null');
// The rasterizer reports the same way.
$r = new_pdfrasterizer();
pdfrasterizer_seterrorreportproc($r, new_callback($reports));
pdfrasterizer_rasterize($r, pdfdoc_getpage($doc, 2), 10, 10, 10, 1, false, new_matrix2d(1.0, 0.0, 0.0, -1.0, 0.0, 10.0));
$reports->show('rasterizer');
// A plain Callback hears nothing and breaks nothing.
pdfrasterizer_seterrorreportproc($r, new_callback(null));
pdfrasterizer_rasterize($r, pdfdoc_getpage($doc, 2), 10, 10, 10, 1, false, new_matrix2d(1.0, 0.0, 0.0, -1.0, 0.0, 10.0));
echo "plain callback: drawn\n";

// Hooks that use the renderer get a core error; hooks that close or edit
// the document end the drawing with one.
foreach (array(
    'destroy the renderer' => function () { global $hooked; pdfdraw_destroy($hooked); },
    'set the resolution' => function () { global $hooked; pdfdraw_setdpi($hooked, 10); },
    'draw with it' => function () { global $hooked, $hooked_doc; render_export_file($hooked, pdfdoc_getpage($hooked_doc, 1)); },
    'close the document' => function () { global $hooked_doc; pdfdoc_close($hooked_doc); },
    'edit the document' => function () { global $hooked_doc; obj_putnumber(pdfdoc_getroot($hooked_doc), 'X', 1); },
    'another renderer' => function () { global $hooked_doc; render_export_file(new_pdfdraw(72.0), pdfdoc_getpage($hooked_doc, 1)); },
) as $what => $then) {
    $hooked_doc = faulty(2);
    $hooked = new_pdfdraw(72.0);
    $reports->then = $then;
    pdfdraw_seterrorreportproc($hooked, new_callback($reports));
    try {
        render_export_file($hooked, pdfdoc_getpage($hooked_doc, 2));
        echo "$what: drawn\n";
    } catch (Exception $e) {
        echo "$what: ", $e->getMessage(), "\n";
    }
    foreach ($reports->seen as $line) echo "  $line\n";
    $reports->seen = array();
}
$reports->then = null;
// A rasterizer whose hook destroys it.
$hooked = new_pdfrasterizer();
$reports->then = function () { global $hooked; pdfrasterizer_destroy($hooked); };
pdfrasterizer_seterrorreportproc($hooked, new_callback($reports));
pdfrasterizer_rasterize($hooked, pdfdoc_getpage($doc, 2), 2, 2, 2, 1, false, new_matrix2d());
echo $reports->seen[1], "\n";
echo 'still there: ', pdfrasterizer_getrasterizertype($hooked), "\n";
// The renderer goes first, then the Callback it kept.
unset($d, $r, $hooked);
echo "end\n";
--EXPECT--
page 1: 0 reports
page 2: 3 reports, first "page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f", last "page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f"
the rest drawn: 0 0 0
150 faults: 101 reports, first "page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f", last "further errors not reported"
after null: 0 reports
rasterizer: 3 reports, first "page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f", last "page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f"
plain callback: drawn
destroy the renderer: drawn
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  in the hook: QVX_PDFDrawDestroy: the page drawing is drawing: its error procedure cannot use it (nor destroy it)
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  in the hook: QVX_PDFDrawDestroy: the page drawing is drawing: its error procedure cannot use it (nor destroy it)
set the resolution: drawn
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  in the hook: QVX_PDFDrawSetDPI: the page drawing is drawing: its error procedure cannot use it (nor destroy it)
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  in the hook: QVX_PDFDrawSetDPI: the page drawing is drawing: its error procedure cannot use it (nor destroy it)
draw with it: drawn
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  in the hook: QVX_PDFDrawExport: the page drawing is drawing: its error procedure cannot use it (nor destroy it)
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  in the hook: QVX_PDFDrawExport: the page drawing is drawing: its error procedure cannot use it (nor destroy it)
close the document: QVX_PDFDrawExport: the document was closed by the error procedure; drawing stopped
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  hook call done
edit the document: QVX_PDFDrawExport: the document was changed by the error procedure; drawing stopped
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  hook call done
another renderer: drawn
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  hook call done
  page 2: image: corrupt JPEG data: Not a JPEG file: starts with 0x6e 0x6f
  hook call done
in the hook: QVX_PDFRasterizerDestroy: the rasterizer is drawing: its error procedure cannot use it (nor destroy it)
still there: 0
end
